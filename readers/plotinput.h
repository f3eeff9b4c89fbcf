// The bytes of one plot file, read in blocks, with the offset of every byte
// for messages. A reader may need the file twice (once for its extent, once
// to draw it): standard input and pipes, which cannot be read again, are
// copied to a temporary file as they are read the first time.
#ifndef KALTO_READERS_PLOTINPUT_H
#define KALTO_READERS_PLOTINPUT_H

#include <cstddef>
#include <cstdio>
#include <string>

namespace kalto {

// Why a file could not be read: at byte `byte` (counted from 1), or, when
// `byte` is 0, the file as a whole (it cannot be opened or read).
struct PlotReadError {
  unsigned long long byte;
  std::string what;
};

class PlotInput {
 public:
  static constexpr std::size_t BLOCK = 1 << 16;

  PlotInput() = default;
  PlotInput(const PlotInput &) = delete;
  PlotInput &operator=(const PlotInput &) = delete;
  ~PlotInput();

  // "-" is standard input. Throws PlotReadError when the file cannot be opened.
  void open(const char *path, bool readtwice);
  // Back to the first byte, for the second reading.
  void rewind();

  // The next byte, or -1 at the end. A read that fails throws PlotReadError.
  int get() { return pos_ < len_ ? buf_[pos_++] : refill(); }
  int peek() {
    if (pos_ < len_) return buf_[pos_];
    const int c = refill();
    if (c >= 0) pos_--;
    return c;
  }
  // The first block of the file, read but not taken, for telling its format.
  const unsigned char *head(std::size_t *n) {
    if (offset() == 0 && len_ == 0 && refill() >= 0) pos_ = 0;
    *n = len_ - pos_;
    return buf_ + pos_;
  }
  // Bytes consumed so far: the next byte's number, counted from 1, minus 1.
  unsigned long long offset() const { return base_ + pos_; }

 private:
  int refill();

  FILE *file_ = nullptr;
  FILE *spool_ = nullptr;   // copy of input that cannot be read twice
  bool spooling_ = false;   // the first reading copies into spool_
  bool ownsfile_ = false;   // not standard input: closed here
  unsigned char buf_[BLOCK];
  std::size_t pos_ = 0, len_ = 0;
  unsigned long long base_ = 0;
};

}  // namespace kalto

#endif
