#include "http/body_file_upload.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ostrelan::http {

BodyFileUpload::BodyFileUpload(const BodyFile& file, ResumeUpload resume) : file_(file), resume_(std::move(resume)) {
  reader_ = std::thread([this] { run(); });
}

BodyFileUpload::~BodyFileUpload() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  room_or_stop_.notify_all();
  reader_.join();
}

void BodyFileUpload::attach(CURL* easy) {
  {
    std::lock_guard lock(mutex_);
    easy_ = easy;
  }
  curl_easy_setopt(easy, CURLOPT_READFUNCTION, &BodyFileUpload::read);
  curl_easy_setopt(easy, CURLOPT_READDATA, this);
  curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, &BodyFileUpload::seek);
  curl_easy_setopt(easy, CURLOPT_SEEKDATA, this);
}

std::string BodyFileUpload::failure() const {
  std::lock_guard lock(mutex_);
  if (!failed_) return "";
  if (read_error_ != 0) return file_.cannot_read(std::strerror(read_error_));
  return "the body file " + file_.path() + " ended before its " + std::to_string(file_.size()) +
         " bytes were sent: it changed while it was sent";
}

// The reader thread: keeps up to kPieces pieces read ahead of libcurl, from where libcurl last
// rewound to, until the file is read, a read fails or the upload ends.
void BodyFileUpload::run() {
  const std::uint64_t size = file_.size();
  std::unique_lock lock(mutex_);
  for (;;) {
    room_or_stop_.wait(lock, [&] {
      return stopping_ || (pieces_.size() < kPieces && next_read_ < size && read_error_ == 0 && !cut_short_);
    });
    if (stopping_) return;
    const std::uint64_t at = next_read_;
    const std::uint64_t generation = generation_;
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kPieceBytes, size - at));
    lock.unlock();

    // The slow part, with nothing held: libcurl keeps taking what is already read meanwhile.
    std::string piece(wanted, '\0');
    std::size_t got = 0;
    int error = 0;
    while (got < wanted) {
      long long n = file_.read_at(piece.data() + got, wanted - got, at + got);
      if (n < 0) error = errno;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }

    lock.lock();
    if (stopping_) return;
    if (generation != generation_) continue;  // rewound meanwhile: read from the new place
    if (error != 0) {
      read_error_ = error;
    } else if (got < wanted) {
      cut_short_ = true;  // the file is shorter than the length announced
    } else {
      pieces_.push_back(std::move(piece));
      next_read_ = at + wanted;
    }
    // A paused transfer learns of the new piece (or of the failure) only when resumed.
    if (paused_) {
      paused_ = false;
      CURL* easy = easy_;
      lock.unlock();
      if (resume_) resume_(easy);
      lock.lock();
    }
  }
}

// On the I/O thread, from libcurl. Never waits for the disk: an empty buffer pauses the transfer.
std::size_t BodyFileUpload::read(char* buffer, std::size_t size, std::size_t count, void* self) {
  return static_cast<BodyFileUpload*>(self)->take(buffer, size * count);
}

std::size_t BodyFileUpload::take(char* buffer, std::size_t n) {
  std::unique_lock lock(mutex_);
  if (pieces_.empty()) {
    // A file cut shorter since it was opened cannot deliver the length announced: fail the hop
    // rather than send a truncated body as if it were whole.
    if (read_error_ != 0 || cut_short_) {
      failed_ = true;
      return CURL_READFUNC_ABORT;
    }
    if (sent_ >= file_.size()) return 0;
    paused_ = true;
    return CURL_READFUNC_PAUSE;
  }
  const std::string& front = pieces_.front();
  const std::size_t copied = std::min(n, front.size() - taken_from_front_);
  std::memcpy(buffer, front.data() + taken_from_front_, copied);
  taken_from_front_ += copied;
  sent_ += copied;
  if (taken_from_front_ < front.size()) return copied;
  pieces_.pop_front();
  taken_from_front_ = 0;
  lock.unlock();
  room_or_stop_.notify_all();
  return copied;
}

// On the I/O thread: libcurl sends the body again (a connection that must be retried); the
// reader starts over from there.
int BodyFileUpload::seek(void* self, curl_off_t offset, int origin) {
  auto* upload = static_cast<BodyFileUpload*>(self);
  if (origin != SEEK_SET || offset < 0 || static_cast<std::uint64_t>(offset) > upload->file_.size())
    return CURL_SEEKFUNC_CANTSEEK;
  {
    std::lock_guard lock(upload->mutex_);
    upload->pieces_.clear();
    upload->taken_from_front_ = 0;
    upload->sent_ = upload->next_read_ = static_cast<std::uint64_t>(offset);
    ++upload->generation_;
    upload->read_error_ = 0;
    upload->cut_short_ = false;
    upload->failed_ = false;
    upload->paused_ = false;
  }
  upload->room_or_stop_.notify_all();
  return CURL_SEEKFUNC_OK;
}

}  // namespace ostrelan::http
