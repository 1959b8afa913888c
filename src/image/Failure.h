#pragma once
#include <cstdint>
#include <string>

namespace s::image {

// Why one file could not be converted, in terms the user can act on. The
// codecs answer it from their own fault codes; the conversion adds what
// happens around them (the file is missing, its folder refuses writing, the
// output could not be written). The detail is a fixed text that says which
// kind or which error ("12-bit JPEG", "disk full"), or empty.
class Failure {
public:
    enum class Kind : uint8_t {
        kNone,
        kMissing,        // the path does not exist
        kNotAnImage,     // content no codec recognises
        kUnsupported,    // recognised, but a kind this program cannot read
        kCorrupt,        // truncated or broken data
        kTooLarge,       // more pixels or data than one picture may take
        kOutOfMemory,
        kOutputFolder,   // the folder beside the file refuses new files
        kWriteFailed,    // the output could not be written
    };

    Failure() = default;
    Failure(Kind kind, const char* detail = "") : m_kind(kind), m_detail(detail ? detail : "") {}

    Kind kind() const { return m_kind; }
    const char* detail() const { return m_detail; }
    bool isFailure() const { return m_kind != Kind::kNone; }

    // One line for the user, e.g. "not supported: 12-bit JPEG".
    std::string text() const;

private:
    Kind m_kind = Kind::kNone;
    const char* m_detail = "";  // static text, not owned
};

}  // namespace s::image
