#pragma once
// Member streams: a member of an open archive read as its unpacked bytes,
// numbered 0 to its size. CPlainFile serves stored members, C_Z_PackedFile
// zlib members of version-2 archives and C_LZ_BlockFile the LZSS block members
// of version-1 archives. The archive owns one stream at a time; nothing else
// moves its file position while the stream is open.

#include <zlib.h>

#include <cstdint>
#include <memory>

#include "gamedata/ArchiveFile.h"
#include "gamedata/UnLZSS.h"

namespace zorvil::gamedata {

class CFile {
 public:
  // Positions the archive file at the member's offset.
  CFile(CArchiveFile& file, uint64_t offset, uint32_t size);
  virtual ~CFile() = default;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  virtual uint32_t GetSize() const { return m_size; }
  virtual bool AtEnd() { return Tell() >= m_size; }
  // Origin 0 from the start, 1 from the position, 2 from the end; the new
  // position, -1 for an unknown origin.
  virtual int64_t Seek(int32_t distance, int origin) = 0;
  virtual int64_t Tell() = 0;
  // False when the buffer is missing or the data is broken; bytesRead still
  // counts what was delivered.
  virtual bool Read(void* buffer, uint32_t count, uint32_t& bytesRead) = 0;

 protected:
  CArchiveFile& m_file;
  uint64_t m_offset;
  uint32_t m_size;
};

class CPlainFile : public CFile {
 public:
  using CFile::CFile;
  // Clamps the target to 0 ... size.
  int64_t Seek(int32_t distance, int origin) override;
  int64_t Tell() override;
  bool Read(void* buffer, uint32_t count, uint32_t& bytesRead) override;
};

class CPackedFile : public CFile {
 public:
  static constexpr uint32_t kBufferSize = 0x40000;

  CPackedFile(CArchiveFile& file, uint64_t offset, uint32_t size, uint32_t packedSize);
  // Forward moves decode and drop the bytes; backward moves start again from
  // the member's start.
  int64_t Seek(int32_t distance, int origin) override;
  int64_t Tell() override { return m_position; }
  // Decodes and drops n bytes; to the end without decoding when n reaches it.
  virtual void Skip(int64_t n);
  virtual void Rewind() = 0;

 protected:
  uint8_t* InputBuffer();
  // min(packed size, kBufferSize), at least 1.
  uint32_t InputBufferSize() const;
  // The member's packed bytes not yet read from the archive file.
  int64_t PackedRemaining() const;
  // A read that delivered nothing ends the member where it stands.
  void EndHere() { m_size = m_position; }

  uint32_t m_packedSize;
  uint32_t m_position = 0;

 private:
  std::unique_ptr<uint8_t[]> m_skipBuffer;
  std::unique_ptr<uint8_t[]> m_inputBuffer;
};

class C_Z_PackedFile : public CPackedFile {
 public:
  C_Z_PackedFile(CArchiveFile& file, uint64_t offset, uint32_t size, uint32_t packedSize);
  ~C_Z_PackedFile() override;
  bool Read(void* buffer, uint32_t count, uint32_t& bytesRead) override;
  void Rewind() override;

 private:
  z_stream m_stream{};
  bool m_streamReady = false;
};

class C_LZ_BlockFile : public CPackedFile {
 public:
  C_LZ_BlockFile(CArchiveFile& file, uint64_t offset, uint32_t size, uint32_t packedSize);
  bool Read(void* buffer, uint32_t count, uint32_t& bytesRead) override;
  void Rewind() override;

 private:
  // Reads and decodes the next block; false when the member's data has none.
  bool NextBlock();

  std::unique_ptr<CunLZSS> m_decoder;
};

}  // namespace zorvil::gamedata
