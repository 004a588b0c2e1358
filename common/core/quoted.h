#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Texts that outside input put into the programs' one-line messages.
namespace common {

/// `text` in single quotes, with control characters (a newline in a file name) and backslashes
/// written as C escapes, so that a message showing it stays one line and says what was typed.
/// A text longer than `longest` characters is shortened to its start, "..." and its length.
std::string Quoted(std::string_view text, std::size_t longest = 200);

/// `message` as one line of at most `longest` characters: control characters escaped as Quoted
/// does, and a longer message cut with "...".
std::string OneLineMessage(std::string_view message, std::size_t longest = 1000);

}  // namespace common
