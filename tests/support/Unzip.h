/*
 * Walks the local headers from the start of the archive, inflating deflated members and keeping
 * others as they are, until a different signature, normally the central directory's, ends the
 * walk.
 */
#pragma once
// Reading back the zip files the exports write (the .xlsx container): each member inflated.
#include <cstdint>
#include <map>
#include <string>

#include <zlib.h>

namespace zepta::test {

// The members of a zip file (the .xlsx container), inflated.
inline std::map<std::string, std::string> unzip(const std::string& zip)
{
    std::map<std::string, std::string> out;
    auto u16 = [&](std::size_t p) {
        return static_cast<unsigned>(static_cast<unsigned char>(zip[p]) | static_cast<unsigned char>(zip[p + 1]) << 8);
    };
    // Little-endian: the bytes 50 4B 03 04 read as 0x4b50 and 0x0403, giving 0x04034b50.
    auto u32 = [&](std::size_t p) { return static_cast<std::uint32_t>(u16(p) | u16(p + 2) << 16); };
    std::size_t p = 0;
    while (p + 30 <= zip.size() && u32(p) == 0x04034b50) {
        const unsigned method = u16(p + 8), nameLen = u16(p + 26), extraLen = u16(p + 28);
        std::uint32_t compressed = u32(p + 18), size = u32(p + 22);
        const std::string name = zip.substr(p + 30, nameLen);
        const std::size_t data = p + 30 + nameLen + extraLen;
        // Flag bit 3 means the sizes follow the data, so the local header cannot tell where the
        // member ends.
        if (u16(p + 6) & 8) { // sizes in the central directory: find them by name
            const std::size_t cd = zip.find(std::string("PK\1\2"));
            for (std::size_t q = cd; q != std::string::npos && q + 46 <= zip.size(); q = zip.find("PK\1\2", q + 4)) {
                if (zip.compare(q + 46, u16(q + 28), name) == 0) {
                    compressed = u32(q + 20);
                    size = u32(q + 24);
                    break;
                }
            }
        }
        std::string body = zip.substr(data, compressed);
        if (method == 8) {
            std::string inflated(size, '\0');
            z_stream z {};
            // Negative window bits select raw deflate, as zip members carry no zlib header.
            inflateInit2(&z, -15);
            z.next_in = reinterpret_cast<Bytef*>(body.data());
            z.avail_in = static_cast<uInt>(body.size());
            z.next_out = reinterpret_cast<Bytef*>(inflated.data());
            z.avail_out = static_cast<uInt>(inflated.size());
            inflate(&z, Z_FINISH);
            inflateEnd(&z);
            body = inflated;
        }
        out[name] = body;
        p = data + compressed;
        // Steps back to this member's flags: with a header at 0, a 5-byte name and 20 data bytes,
        // p is 55 and the flags are at 6. The descriptor holds a checksum and two sizes, 12 bytes,
        // or 16 with its optional signature.
        if (u16(p - compressed - nameLen - extraLen - 30 + 6) & 8)
            p += (u32(p) == 0x08074b50 ? 16 : 12);
    }
    return out;
}

} // namespace zepta::test
