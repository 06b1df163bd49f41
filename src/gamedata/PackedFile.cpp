/*
 * Gives file-like reading and seeking over one member of an archive, whether stored, zlib-packed
 * or LZSS-packed. A stored member takes its position straight from the archive file's position. A
 * packed one counts unpacked bytes in m_position, while the archive file's position tracks the
 * packed input. Packed data can only be decoded forwards, so seeking back means Rewind followed by
 * Skip, which reads and discards.
 */
#include "gamedata/PackedFile.h"

#include <algorithm>

#include "gamedata/Bytes.h"

namespace zorvil::gamedata {

// Tell and PackedRemaining are computed from the file's position, so it has to stand at the
// member's start before the first read.
CFile::CFile(CArchiveFile& file, uint64_t offset, uint32_t size) : m_file(file), m_offset(offset), m_size(size) {
  m_file.SetPosition(offset);
}

// ---- stored members

int64_t CPlainFile::Tell() { return static_cast<int64_t>(m_file.Position() - m_offset); }

// The target is clamped to the member: with a size of 100, Seek(-10, 2) gives 90 and Seek(500, 0)
// gives 100. An unknown origin returns -1 and moves nothing.
int64_t CPlainFile::Seek(int32_t distance, int origin) {
  int64_t target = 0;
  switch (origin) {
    case 0:
      target = distance;
      break;
    case 1:
      target = Tell() + distance;
      break;
    case 2:
      target = int64_t{m_size} + distance;
      break;
    default:
      return -1;
  }
  target = std::clamp<int64_t>(target, 0, m_size);
  m_file.SetPosition(m_offset + static_cast<uint64_t>(target));
  return target;
}

bool CPlainFile::Read(void* buffer, uint32_t count, uint32_t& bytesRead) {
  bytesRead = 0;
  if (buffer == nullptr) return false;
  const int64_t left = std::max<int64_t>(0, int64_t{m_size} - Tell());
  const auto want = static_cast<uint32_t>(std::min<int64_t>(count, left));
  // A short read is not a failure: at the member's end the call returns true with bytesRead 0.
  bytesRead = static_cast<uint32_t>(m_file.Read(buffer, want));
  return true;
}

// ---- packed members

CPackedFile::CPackedFile(CArchiveFile& file, uint64_t offset, uint32_t size, uint32_t packedSize)
    : CFile(file, offset, size), m_packedSize(packedSize) {}

// Buffers are no larger than the member needs: small members are the common case.
uint8_t* CPackedFile::InputBuffer() {
  if (!m_inputBuffer) m_inputBuffer = std::make_unique_for_overwrite<uint8_t[]>(InputBufferSize());
  return m_inputBuffer.get();
}

// The lower bound of 1 keeps the buffer from being empty when the packed size is 0.
uint32_t CPackedFile::InputBufferSize() const { return std::clamp<uint32_t>(m_packedSize, 1, kBufferSize); }

int64_t CPackedFile::PackedRemaining() const {
  return static_cast<int64_t>(m_offset + m_packedSize) - static_cast<int64_t>(m_file.Position());
}

void CPackedFile::Skip(int64_t n) {
  if (n <= 0) return;
  // Reaching the end needs no decoding, so only the count moves and the decoder stays behind. That
  // holds because reads at m_size return nothing and a seek to an earlier position goes through
  // Rewind.
  if (m_position + n >= m_size) {
    m_position = m_size;
    return;
  }
  const uint32_t skipSize = std::clamp<uint32_t>(m_size, 1, kBufferSize);
  if (!m_skipBuffer) m_skipBuffer = std::make_unique_for_overwrite<uint8_t[]>(skipSize);
  while (n > 0) {
    uint32_t got = 0;
    const auto want = static_cast<uint32_t>(std::min<int64_t>(n, skipSize));
    // Read advances m_position itself; stopping on zero bytes prevents an endless loop when the
    // data ends early.
    if (!Read(m_skipBuffer.get(), want, got) || got == 0) break;
    n -= got;
  }
}

int64_t CPackedFile::Seek(int32_t distance, int origin) {
  if (origin == 1) {
    if (distance > 0) {
      Skip(distance);
    } else if (distance < 0) {
      // Must be computed before Rewind, which sets m_position to 0. From 600, a distance of -100
      // rewinds and decodes 500 bytes; a negative target leaves the position at 0.
      const int64_t target = int64_t{m_position} + distance;
      Rewind();
      Skip(target);
    }
  } else if (origin == 2) {
    if (distance >= 0) {
      m_position = m_size;
    } else {
      const int64_t target = int64_t{m_size} + distance;
      // Rewinds only when the target lies behind: with size 1000 and position 600, a distance of
      // -300 means 700, so just 100 bytes are skipped.
      if (target < m_position) Rewind();
      Skip(target - m_position);
    }
  } else {
    // Any origin other than 1 or 2 counts from the start here, unlike in CPlainFile.
    if (distance < 0) {
      Rewind();
    } else {
      if (distance < static_cast<int64_t>(m_position)) Rewind();
      Skip(int64_t{distance} - m_position);
    }
  }
  return m_position;
}

// ---- zlib members of version-2 archives

C_Z_PackedFile::C_Z_PackedFile(CArchiveFile& file, uint64_t offset, uint32_t size, uint32_t packedSize)
    : CPackedFile(file, offset, size, packedSize) {
  m_streamReady = inflateInit(&m_stream) == Z_OK;
}

C_Z_PackedFile::~C_Z_PackedFile() {
  if (m_streamReady) inflateEnd(&m_stream);
}

void C_Z_PackedFile::Rewind() {
  if (m_streamReady) inflateReset(&m_stream);
  m_file.SetPosition(m_offset);
  m_position = 0;
  // Input still buffered belongs to the old place in the stream; dropping it makes the next Read
  // refill from the member's start.
  m_stream.next_in = nullptr;
  m_stream.avail_in = 0;
}

bool C_Z_PackedFile::Read(void* buffer, uint32_t count, uint32_t& bytesRead) {
  bytesRead = 0;
  if (buffer == nullptr || !m_streamReady) return false;
  if (count == 0 || m_position >= m_size) return true;
  uint8_t* input = InputBuffer();
  // Never more than the member's size, whatever the stream holds beyond it.
  m_stream.next_out = static_cast<Bytef*>(buffer);
  m_stream.avail_out = std::min(count, m_size - m_position);
  // total_out runs on across calls, so this call's yield is the difference from here.
  const uLong before = m_stream.total_out;
  int64_t remaining = PackedRemaining();
  int result = Z_OK;
  while (m_stream.avail_out > 0 && result == Z_OK) {
    if (m_stream.avail_in == 0 && remaining > 0) {
      const size_t got = m_file.Read(input, static_cast<size_t>(std::min<int64_t>(remaining, InputBufferSize())));
      remaining = got == 0 ? 0 : remaining - static_cast<int64_t>(got);  // the file ended early
      m_stream.next_in = input;
      m_stream.avail_in = static_cast<uInt>(got);
    }
    const uLong outBefore = m_stream.total_out;
    result = inflate(&m_stream, Z_NO_FLUSH);
    // Inflate may still hold output after its input is used up, so the loop ends only when a call
    // yields nothing and no packed bytes remain to be read.
    if (m_stream.total_out == outBefore && remaining <= 0) break;
  }
  bytesRead = static_cast<uint32_t>(m_stream.total_out - before);
  m_position += bytesRead;
  if (bytesRead == 0) EndHere();
  // After a damaged stretch this is false, yet bytesRead and m_position still include the bytes
  // decoded before it.
  return result == Z_OK || result == Z_STREAM_END;
}

// ---- LZSS block members of version-1 archives

C_LZ_BlockFile::C_LZ_BlockFile(CArchiveFile& file, uint64_t offset, uint32_t size, uint32_t packedSize)
    : CPackedFile(file, offset, size, packedSize), m_decoder(std::make_unique<CunLZSS>()) {}

void C_LZ_BlockFile::Rewind() {
  m_file.SetPosition(m_offset);
  m_position = 0;
  // Read serves what the decoder still holds before it fetches a block, so leftovers from the old
  // position must go.
  m_decoder->Clear();
}

// A block is a big-endian header H (bit 15 set: stored; bits 0-14: length of
// the data) and H & 0x7FFF bytes of data. Blocks are read only inside the
// member's packed bytes.
bool C_LZ_BlockFile::NextBlock() {
  uint8_t header[2];
  if (PackedRemaining() < 2 || m_file.Read(header, 2) != 2) return false;
  const uint16_t h = ReadBE16(header);
  // The length is capped by the member's remaining packed bytes and by the input buffer. A header
  // of 0x8010 means 16 stored bytes, 0x0010 means 16 compressed ones.
  const auto length = static_cast<uint32_t>(
      std::min<int64_t>({h & 0x7FFF, std::max<int64_t>(0, PackedRemaining()), int64_t{InputBufferSize()}}));
  const size_t got = m_file.Read(InputBuffer(), length);
  m_decoder->DecodeBlock(InputBuffer(), static_cast<uint32_t>(got), (h & 0x8000) == 0);
  return true;
}

bool C_LZ_BlockFile::Read(void* buffer, uint32_t count, uint32_t& bytesRead) {
  bytesRead = 0;
  if (buffer == nullptr) return false;
  if (count == 0 || m_position >= m_size) return true;
  auto* out = static_cast<uint8_t*>(buffer);
  uint32_t total = 0;
  while (count > 0 && m_position < m_size) {
    // A block can hold more than the caller asked for; the rest waits in the decoder, and a new
    // block is read only once it is used up.
    if (m_decoder->Available() == 0 && !NextBlock()) break;
    const uint32_t got = m_decoder->Take(out, std::min(count, m_size - m_position));
    // A block that yields nothing ends the read instead of looping.
    if (got == 0) break;
    out += got;
    m_position += got;
    total += got;
    count -= got;
  }
  bytesRead = total;
  if (total == 0) EndHere();
  return true;
}

}  // namespace zorvil::gamedata
