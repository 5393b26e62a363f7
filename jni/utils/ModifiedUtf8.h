#pragma once
// Text conversion between the game's UTF-8 and the virtual machine's "modified UTF-8".
//
// The game keeps text in std::string as standard UTF-8. JNI's NewStringUTF and
// GetStringUTFChars speak a variant: U+0000 is the two bytes C0 80, and a character beyond
// U+FFFF is a UTF-16 surrogate pair with each half written as three bytes. Handing standard
// UTF-8 with four-byte characters to NewStringUTF garbles them (or aborts under -Xcheck:jni),
// so every text crosses through these two functions.
//
// Neither function ever fails: bytes that do not form a character (a stray continuation byte,
// an overlong form, a lone surrogate) become U+FFFD, so whatever the caller passes, the other
// side gets well-formed text.
//
//     std::string wire = toModifiedUtf8("Zoë 😀");     // ready for NewStringUTF
//     std::string back = fromModifiedUtf8(wire);       // "Zoë 😀" again
#include <string>
#include <string_view>

namespace kelbridge {

std::string toModifiedUtf8(std::string_view utf8);
std::string fromModifiedUtf8(std::string_view modified);

}  // namespace kelbridge
