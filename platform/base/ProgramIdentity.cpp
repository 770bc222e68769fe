// The program's identity as the program gave it at start.
#include "platform/base/ProgramIdentity.h"

#include <optional>

namespace vb {

namespace {
std::optional<ProgramIdentity>& Given()
{
    static std::optional<ProgramIdentity> identity;
    return identity;
}
} // namespace

void SetProgramIdentity(const ProgramIdentity& identity) { Given() = identity; }

const ProgramIdentity& Identity()
{
    if (!Given())
        qFatal("The program's identity was not given: call vb::SetProgramIdentity first thing in main.");
    return *Given();
}

QString FileMark()
{
    const ProgramIdentity& identity = Identity();
    return identity.fileMark.isEmpty() ? identity.title.toLower() : identity.fileMark;
}

} // namespace vb
