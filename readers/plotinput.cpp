/*
 * Blocks of the file are kept in buf_, and base_ counts the bytes of earlier blocks so that
 * offset() numbers every byte. When the input must be read twice and cannot be sought, each block
 * is also written to a temporary spool. rewind copies what is left, puts the spool in the file's
 * place and starts again from byte 0.
 */
#include "readers/plotinput.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace kalto {

PlotInput::~PlotInput() {
  if (ownsfile_ && file_ != nullptr) std::fclose(file_);
  if (spool_ != nullptr) std::fclose(spool_);
}

void PlotInput::open(const char *path, bool readtwice) {
  if (std::strcmp(path, "-") == 0) {
    // Standard input is not owned, so the destructor leaves it open.
    file_ = stdin;
  } else {
    file_ = std::fopen(path, "rb");
    if (file_ == nullptr) throw PlotReadError{0, std::strerror(errno)};
    ownsfile_ = true;
  }
  struct stat st;
  if (fstat(fileno(file_), &st) == 0 && S_ISDIR(st.st_mode)) throw PlotReadError{0, std::strerror(EISDIR)};
  // Only a regular file that fseek accepts can be read again directly; pipes and terminals are
  // spooled.
  const bool seekable = S_ISREG(st.st_mode) && std::fseek(file_, 0, SEEK_CUR) == 0;
  if (readtwice && !seekable) {
    spool_ = std::tmpfile();
    if (spool_ == nullptr) throw PlotReadError{0, std::string("no temporary file: ") + std::strerror(errno)};
    spooling_ = true;
  }
}

void PlotInput::rewind() {
  if (spool_ != nullptr) {
    // What the first reading left unread is copied too, so both readings see
    // the same bytes.
    while (refill() >= 0) pos_ = len_;
    spooling_ = false;
    if (std::fflush(spool_) != 0 || std::fseek(spool_, 0, SEEK_SET) != 0)
      throw PlotReadError{0, std::string("temporary file: ") + std::strerror(errno)};
    // The spool becomes the owned file, and later rewinds simply seek it.
    if (ownsfile_) std::fclose(file_);
    file_ = spool_;
    spool_ = nullptr;
    ownsfile_ = true;
  } else if (std::fseek(file_, 0, SEEK_SET) != 0) {
    throw PlotReadError{0, std::strerror(errno)};
  }
  pos_ = len_ = 0;
  base_ = 0;
}

int PlotInput::refill() {
  // base_ grows by the finished block, so offsets keep counting across blocks.
  base_ += len_;
  pos_ = len_ = 0;
  errno = 0;
  const std::size_t n = std::fread(buf_, 1, BLOCK, file_);
  if (n == 0) {
    if (std::ferror(file_)) throw PlotReadError{0, std::strerror(errno != 0 ? errno : EIO)};
    return -1;
  }
  if (spooling_ && std::fwrite(buf_, 1, n, spool_) != n)
    throw PlotReadError{0, std::string("temporary file: ") + std::strerror(errno)};
  len_ = n;
  // The first byte is taken at once; head() gives it back by setting pos_ to 0.
  return buf_[pos_++];
}

}  // namespace kalto
