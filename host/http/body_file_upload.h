// One hop's upload of a body file: a reader thread of its own reads the file a piece at a time
// into a small bounded buffer ahead of libcurl, so a slow disk (a network mount, a USB stick)
// holds this upload only, never the one I/O thread that drives every transfer. libcurl takes
// from the buffer in its read callback; when the buffer is empty the transfer pauses, and the
// reader asks the I/O thread to resume it once the next piece is in.
#pragma once
#include <curl/curl.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "http/body_file.h"

namespace ostrelan::http {

// Asks the thread that drives `easy` to resume its paused upload; callable from any thread, and
// harmless for a handle that is no longer driven.
using ResumeUpload = std::function<void(CURL* easy)>;

class BodyFileUpload {
 public:
  // Bytes read ahead of libcurl at most: kPieces pieces of kPieceBytes. A read is one piece, so
  // ending the upload waits for one piece's read at most.
  static constexpr std::size_t kPieceBytes = 256 * 1024;
  static constexpr std::size_t kPieces = 4;

  // Starts reading `file` from its start. `resume` is how the reader wakes the transfer of
  // `easy` (set by attach) after its read callback paused it.
  BodyFileUpload(const BodyFile& file, ResumeUpload resume);
  // Stops the reader and waits for it; call it before the easy handle is cleaned up.
  ~BodyFileUpload();
  BodyFileUpload(const BodyFileUpload&) = delete;
  BodyFileUpload& operator=(const BodyFileUpload&) = delete;

  // Sets libcurl's read and seek callbacks on `easy` to this upload.
  void attach(CURL* easy);

  // Why the upload failed, for the call's error: a read error or a file cut short since it was
  // opened; "" when it did not.
  std::string failure() const;

 private:
  static std::size_t read(char* buffer, std::size_t size, std::size_t count, void* self);
  static int seek(void* self, curl_off_t offset, int origin);
  std::size_t take(char* buffer, std::size_t n);
  void run();

  const BodyFile& file_;
  const ResumeUpload resume_;
  CURL* easy_ = nullptr;

  mutable std::mutex mutex_;
  std::condition_variable room_or_stop_;  // the reader waits for room in the buffer, a rewind or the end
  std::deque<std::string> pieces_;        // read, not yet taken; all guarded by mutex_
  std::size_t taken_from_front_ = 0;      // bytes of pieces_.front() already given to libcurl
  std::uint64_t sent_ = 0;                // where libcurl is in the file
  std::uint64_t next_read_ = 0;           // where the reader reads next
  std::uint64_t generation_ = 0;          // a rewind makes the reader's read in flight stale
  int read_error_ = 0;                    // errno of a failed read
  bool cut_short_ = false;                // the file ended before its size
  bool failed_ = false;                   // the read callback stopped the transfer for one of those
  bool paused_ = false;                   // the read callback paused the transfer; the reader resumes it
  bool stopping_ = false;
  std::thread reader_;  // last: started once everything above is set
};

}  // namespace ostrelan::http
