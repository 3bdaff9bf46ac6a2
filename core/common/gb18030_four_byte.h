#pragma once
// The four-byte characters of GB18030, the ones beyond GBK: where the system's converter lacks
// GB18030 (Wine has no code page 54936), its one- and two-byte characters are GBK's and these are
// decoded here.

namespace strikeout {

// The character of four bytes 0x81-0xFE, 0x30-0x39, 0x81-0xFE, 0x30-0x39, or 0 when they stand
// for none.
char32_t gb18030FourByteCharacter(const unsigned char* bytes);

}  // namespace strikeout
