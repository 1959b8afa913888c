/*
 * Turns a failure's kind and optional fixed detail into one line of text for the user.
 */
#include "image/Failure.h"

namespace s::image {

namespace {

const char* kindText(Failure::Kind kind)
{
    switch (kind) {
    case Failure::Kind::kNone: return "no failure";
    case Failure::Kind::kMissing: return "no such file or folder";
    case Failure::Kind::kNotAnImage: return "not an image";
    case Failure::Kind::kUnsupported: return "not supported";
    case Failure::Kind::kCorrupt: return "truncated or corrupt";
    case Failure::Kind::kTooLarge: return "too large";
    case Failure::Kind::kOutOfMemory: return "out of memory";
    case Failure::Kind::kOutputFolder: return "the output folder is inaccessible or write-protected";
    case Failure::Kind::kWriteFailed: return "could not write the output";
    }
    // Reached only for a value outside the listed kinds.
    return "failed";
}

}  // namespace

std::string Failure::text() const
{
    std::string line = kindText(m_kind);
    // The detail is never null, because the constructor turns null into an empty string. Example:
    // kWriteFailed with "disk full" gives "could not write the output: disk full".
    if (*m_detail) {
        line += ": ";
        line += m_detail;
    }
    return line;
}

}  // namespace s::image
