#include "platform/ini/Profile.h"

#include "platform/base/Cp932.h"
#include "platform/base/Paths.h"
#include "platform/base/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>
#include <vector>

namespace vb {

namespace {

// Blanks as the profile functions skip them around names and values.
bool IsProfileBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0x1a);
}

QString TrimProfile(QStringView s)
{
    qsizetype from = 0, to = s.size();
    while (from < to && IsProfileBlank(s[from])) ++from;
    while (to > from && IsProfileBlank(s[to - 1])) --to;
    return s.mid(from, to - from).toString();
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One line of a profile file, with its original bytes and line end.
struct ProfileLine {
    enum Kind { Blank, Comment, Section, Key, Other };
    QByteArray raw;  // the line's bytes without its line end
    QByteArray eol;  // "\r\n", "\n", "\r" or "" (last line)
    QString text;    // the line as text
    Kind kind = Other;
    QString name;    // section or key name, trimmed
    std::optional<QString> value; // a key's value, trimmed (none: no '=')
    bool changed = false;
};

struct ProfileFile {
    bool exists = false;
    bool readable = true;
    bool utf8 = false;
    bool bom = false;
    bool utf16 = false;
    std::vector<ProfileLine> lines;
};

bool IsValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    (void)text;
    return !decoder.hasError();
}

bool HasHighBytes(const QByteArray& bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// In valid UTF-8, a byte from 0xE0 on starts a sequence of three or four
// bytes, as every kana and kanji is written.
bool HasLongUtf8Sequence(const QByteArray& bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0xE0) return true;
    return false;
}

// True when the text comes back unchanged from code page 932.
bool FitsCp932(const QString& text)
{
    return cp932::Decode(cp932::Encode(text)) == text;
}

void Classify(ProfileLine& line)
{
    const QString t = TrimProfile(line.text);
    line.name.clear();
    line.value.reset();
    if (t.isEmpty()) {
        line.kind = ProfileLine::Blank;
    } else if (t.startsWith(u';')) {
        line.kind = ProfileLine::Comment;
    } else if (t.startsWith(u'[')) {
        line.kind = ProfileLine::Section;
        qsizetype close = t.indexOf(u']', 1);
        if (close < 0) close = t.size();
        line.name = TrimProfile(QStringView(t).mid(1, close - 1));
    } else {
        line.kind = ProfileLine::Key;
        const qsizetype eq = t.indexOf(u'=');
        if (eq < 0) {
            line.name = t;
        } else {
            line.name = TrimProfile(QStringView(t).left(eq));
            line.value = TrimProfile(QStringView(t).mid(eq + 1));
        }
    }
}

ProfileFile Load(const QString& path)
{
    ProfileFile file;
    QFileInfo info(path);
    if (!info.exists()) return file;
    file.exists = true;
    QFile f(path);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
        file.readable = false;
        return file;
    }
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xFF\xFE")) {
        // UTF-16 little-endian with its mark ("Unicode" as Windows saves it):
        // read through UTF-8, written back in UTF-16.
        bytes = QString(QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2))).toUtf8();
        file.utf8 = true;
        file.utf16 = true;
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
        file.utf8 = true;
        file.bom = true;
    } else if (HasHighBytes(bytes) && IsValidUtf8(bytes)) {
        // Japanese text in UTF-8 is very often valid CP932 as well (a kanji's
        // three bytes pass for a double-byte character and a half-width
        // katakana), while CP932 text with kana or common kanji is never valid
        // UTF-8. So valid UTF-8 with kana or kanji in it is read as UTF-8.
        // Valid UTF-8 of two-byte sequences only is also what pairs of
        // half-width katakana in CP932 look like ("ﾃｽ" is C3 BD): such a file
        // is UTF-8 only when it is not valid CP932.
        file.utf8 = HasLongUtf8Sequence(bytes) || !cp932::IsValid(bytes);
    }

    qsizetype pos = 0;
    const qsizetype n = bytes.size();
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        ProfileLine line;
        line.raw = bytes.mid(pos, end - pos);
        if (end < n) {
            if (bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n')
                line.eol = "\r\n";
            else
                line.eol = bytes.mid(end, 1);
        }
        line.text = file.utf8 ? QString::fromUtf8(line.raw) : cp932::Decode(line.raw);
        Classify(line);
        pos = end + line.eol.size();
        file.lines.push_back(std::move(line));
    }
    return file;
}

// Index of the header line of the first section named `section`, or -1.
qsizetype FindSection(const ProfileFile& file, const QString& section)
{
    for (size_t i = 0; i < file.lines.size(); ++i)
        if (file.lines[i].kind == ProfileLine::Section && SameName(file.lines[i].name, section))
            return qsizetype(i);
    return -1;
}

// Index just after the last line of the section whose header is at `header`.
qsizetype SectionEnd(const ProfileFile& file, qsizetype header)
{
    qsizetype i = header + 1;
    while (i < qsizetype(file.lines.size()) && file.lines[i].kind != ProfileLine::Section) ++i;
    return i;
}

qsizetype FindKey(const ProfileFile& file, qsizetype header, const QString& key)
{
    const qsizetype end = SectionEnd(file, header);
    for (qsizetype i = header + 1; i < end; ++i)
        if (file.lines[i].kind == ProfileLine::Key && SameName(file.lines[i].name, key)) return i;
    return -1;
}

// A value in matching double or single quotes loses them.
QString StripQuotes(const QString& value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

ProfileLine MakeLine(const QString& text)
{
    ProfileLine line;
    line.text = text;
    line.eol = "\r\n";
    line.changed = true;
    Classify(line);
    return line;
}

// The file's bytes as they are written back.
QByteArray Bytes(const ProfileFile& file)
{
    QByteArray out;
    if (file.utf16) {
        QStringEncoder encoder(QStringEncoder::Utf16LE);
        out = "\xFF\xFE";
        for (const ProfileLine& line : file.lines)
            out += QByteArray(encoder.encode(line.text + QString::fromLatin1(line.eol)));
        return out;
    }
    // A UTF-8 file goes over to CP932, unless some of its text has no CP932
    // form: then it stays UTF-8 rather than lose those characters to "?".
    bool keepUtf8 = false;
    if (file.utf8)
        for (const ProfileLine& line : file.lines)
            if (!FitsCp932(line.text)) keepUtf8 = true;
    if (keepUtf8 && file.bom) out += "\xEF\xBB\xBF";
    for (const ProfileLine& line : file.lines) {
        if (keepUtf8)
            out += line.text.toUtf8();
        else if (line.changed || file.utf8)
            out += cp932::Encode(line.text);
        else
            out += line.raw;
        out += line.eol;
    }
    return out;
}

bool Save(const QString& path, const ProfileFile& file)
{
    // Written whole beside the file and put in its place, so that a power
    // cut leaves the old settings or the new ones.
    return fileops::WriteInPlace(path, Bytes(file));
}

} // namespace

long GetPrivateProfileString(const QString& section, const QString& key,
                             const QString& defaultValue, QString& buffer, long size,
                             const QString& fileName)
{
    if (size <= 0) {
        buffer.clear();
        return 0;
    }
    // The default loses its trailing blanks, as the profile functions do.
    QString value = defaultValue;
    while (value.endsWith(u' ')) value.chop(1);

    if (!section.isEmpty() && !key.isEmpty()) {
        const ProfileFile file = Load(paths::Resolve(fileName));
        const qsizetype header = FindSection(file, section);
        if (header >= 0) {
            const qsizetype k = FindKey(file, header, key);
            if (k >= 0 && file.lines[k].value) value = StripQuotes(*file.lines[k].value);
        }
    }
    const QByteArray bytes = cp932::CutBytes(cp932::Encode(value), int(size - 1));
    buffer = cp932::LeftBytes(value, int(bytes.size()));
    return long(bytes.size());
}

QString GetPrivateProfileString(const QString& section, const QString& key,
                                const QString& defaultValue, long size,
                                const QString& fileName)
{
    QString buffer;
    GetPrivateProfileString(section, key, defaultValue, buffer, size, fileName);
    return buffer;
}

bool WritePrivateProfileString(const QString& section, const QString& key,
                               const QString& value, const QString& fileName)
{
    if (TrimProfile(section).isEmpty() || TrimProfile(key).isEmpty()) return false;
    const QString path = paths::Resolve(fileName);
    // No folder is ever created for a profile file.
    if (!QFileInfo(QFileInfo(path).path()).isDir()) return false;

    ProfileFile file = Load(path);
    if (file.exists && !file.readable) return false;

    QString text = value;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    // The read takes blanks around a value and a pair of quotes around it
    // away. A value that is itself in quotes, or that begins or ends with a
    // blank, is written in one more pair, so that it reads back as written.
    const QString bare = TrimProfile(text);
    if (bare.size() >= 2 && (bare.front() == u'"' || bare.front() == u'\'') && bare.back() == bare.front())
        text = bare.front() + text + bare.front();
    else if (!text.isEmpty() && (IsProfileBlank(text.front()) || IsProfileBlank(text.back())))
        text = u'"' + text + u'"';

    const qsizetype header = FindSection(file, section);
    if (header < 0) {
        // A new section at the end of the file.
        if (!file.lines.empty() && file.lines.back().eol.isEmpty()) file.lines.back().eol = "\r\n";
        file.lines.push_back(MakeLine(u'[' + section + u']'));
        file.lines.push_back(MakeLine(key + u'=' + text));
    } else {
        const qsizetype k = FindKey(file, header, key);
        if (k >= 0) {
            ProfileLine& line = file.lines[k];
            const QByteArray eol = line.eol.isEmpty() ? QByteArray("\r\n") : line.eol;
            if (line.value && *line.value == text && !file.utf8) return true; // no change
            line = MakeLine(line.name + u'=' + text);
            line.eol = eol;
        } else {
            // After the section's last line that is not blank.
            qsizetype at = SectionEnd(file, header);
            while (at > header + 1 && file.lines[at - 1].kind == ProfileLine::Blank) --at;
            if (file.lines[at - 1].eol.isEmpty()) file.lines[at - 1].eol = "\r\n";
            file.lines.insert(file.lines.begin() + at, MakeLine(key + u'=' + text));
        }
    }
    return Save(path, file);
}

} // namespace vb
