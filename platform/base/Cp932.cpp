#include "platform/base/Cp932.h"

#include <QList>

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <unordered_map>

namespace cp932 {
namespace {

// iconv conversions are not thread-safe per descriptor; the program has one
// user-interface thread, but tests and benchmarks may not, so guard them.
std::mutex& Lock()
{
    static std::mutex m;
    return m;
}

iconv_t Encoder()
{
    static iconv_t cd = iconv_open("CP932", "UTF-8");
    return cd;
}

iconv_t Decoder()
{
    static iconv_t cd = iconv_open("UTF-8", "CP932");
    return cd;
}

int Utf8SequenceLength(unsigned char c)
{
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

} // namespace

bool IsLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

namespace {

// Runs `in` through the conversion `cd`. At a sequence the target cannot
// take, `replace` writes the stand-in and says how many input bytes to skip;
// without it the conversion stops and false is returned.
template <typename Replace>
bool Convert(iconv_t cd, QByteArray in, QByteArray& out, int growth, Replace replace)
{
    out.resize(in.size() * growth + 8);
    std::lock_guard<std::mutex> guard(Lock());
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = in.data();
    size_t srcLeft = static_cast<size_t>(in.size());
    char* dst = out.data();
    size_t dstLeft = static_cast<size_t>(out.size());
    bool clean = true;
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
        if (errno != EILSEQ && errno != EINVAL) break; // E2BIG cannot happen: the buffer is large enough
        clean = false;
        size_t skip = replace(src, srcLeft, dst, dstLeft);
        if (skip == 0) break;
        src += skip;
        srcLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(static_cast<int>(dst - out.data()));
    return clean && srcLeft == 0;
}

} // namespace

QByteArray Encode(const QString& text)
{
    if (text.isEmpty()) return {};
    QByteArray out;
    Convert(Encoder(), text.toUtf8(), out, 2, [](const char* src, size_t left, char*& dst, size_t& dstLeft) {
        // Not in the code page: the runtime writes '?'.
        size_t n = static_cast<size_t>(Utf8SequenceLength(static_cast<unsigned char>(*src)));
        *dst++ = '?';
        --dstLeft;
        return n > left ? left : n;
    });
    return out;
}

QString Decode(const QByteArray& bytes)
{
    if (bytes.isEmpty()) return {};
    QByteArray out;
    Convert(Decoder(), bytes, out, 3, [](const char*, size_t, char*& dst, size_t& dstLeft) {
        // U+FFFD in UTF-8 for the bad byte.
        *dst++ = '\xEF'; *dst++ = '\xBF'; *dst++ = '\xBD';
        dstLeft -= 3;
        return size_t{1};
    });
    return QString::fromUtf8(out);
}

bool IsValid(const QByteArray& bytes)
{
    if (bytes.isEmpty()) return true;
    QByteArray out;
    return Convert(Decoder(), bytes, out, 3, [](const char*, size_t, char*&, size_t&) { return size_t{0}; });
}

namespace {

// The width of every character of the basic plane, found once each: 0 while
// not yet known. A width found twice is the same, so no lock is needed.
std::atomic<unsigned char> g_knownWidths[0x10000] = {};

std::atomic<unsigned char>& KnownWidth(char16_t c)
{
    return g_knownWidths[c];
}

} // namespace

int CharByteLength(char32_t cp)
{
    if (cp < 0x80) return 1;
    // Half-width katakana are single bytes.
    if (cp >= 0xFF61 && cp <= 0xFF9F) return 1;
    // A lone surrogate is the replacement character.
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
    if (cp < 0x10000) {
        std::atomic<unsigned char>& known = KnownWidth(char16_t(cp));
        if (const unsigned char width = known.load(std::memory_order_relaxed)) return width;
    }
    static std::mutex cacheLock;
    static std::unordered_map<char32_t, int> cache;
    {
        std::lock_guard<std::mutex> g(cacheLock);
        auto it = cache.find(cp);
        if (it != cache.end()) return it->second;
    }
    const char32_t one[1] = {cp};
    int n = Encode(QString::fromUcs4(one, 1)).size();
    if (n < 1) n = 1;
    if (cp < 0x10000) {
        KnownWidth(char16_t(cp)).store(static_cast<unsigned char>(n), std::memory_order_relaxed);
        return n;
    }
    std::lock_guard<std::mutex> g(cacheLock);
    cache.emplace(cp, n);
    return n;
}

int ByteLength(const QString& text)
{
    // ASCII and the half-width katakana are single bytes from the start.
    static const bool singleBytesKnown = [] {
        for (char16_t c = 0; c < 0x80; ++c) g_knownWidths[c].store(1, std::memory_order_relaxed);
        for (char16_t c = 0xFF61; c <= 0xFF9F; ++c) g_knownWidths[c].store(1, std::memory_order_relaxed);
        return true;
    }();
    (void)singleBytesKnown;
    int n = 0;
    const qsizetype size = text.size();
    const QChar* chars = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i].unicode();
        if (!QChar::isSurrogate(c)) {
            // A character of the basic plane: its width once it is known.
            const unsigned char known = g_knownWidths[c].load(std::memory_order_relaxed);
            n += known ? known : CharByteLength(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && chars[i + 1].isLowSurrogate()) {
            n += CharByteLength(QChar::surrogateToUcs4(c, chars[i + 1].unicode()));
            ++i;
        } else {
            n += CharByteLength(c);
        }
    }
    return n;
}

QByteArray CutBytes(const QByteArray& bytes, int maxBytes)
{
    if (maxBytes <= 0) return {};
    if (bytes.size() <= maxBytes) return bytes;
    int i = 0;
    while (i < bytes.size()) {
        int len = IsLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
        if (i + len > maxBytes) break;
        i += len;
    }
    return bytes.left(i);
}

QString LeftBytes(const QString& text, int maxBytes)
{
    QString out;
    int used = 0;
    for (uint u : text.toUcs4()) {
        const char32_t cp = u;
        int len = CharByteLength(cp);
        if (used + len > maxBytes) break;
        used += len;
        out.append(QString::fromUcs4(&cp, 1));
    }
    return out;
}

} // namespace cp932
