// The basic URL parser of the URL Standard as a state machine over code points (no state
// override: this parser only ever parses whole URLs).
#include <cstddef>

#include "code_points.h"
#include "host_parser.h"
#include "path.h"
#include "percent_encoding.h"
#include "special_schemes.h"
#include "url.h"
#include "url_record.h"

namespace ostrelan::url {

namespace {

using namespace detail;

enum class State {
  scheme_start,
  scheme,
  no_scheme,
  special_relative_or_authority,
  path_or_authority,
  relative,
  relative_slash,
  special_authority_slashes,
  special_authority_ignore_slashes,
  authority,
  host,
  port,
  file,
  file_slash,
  file_host,
  path_start,
  path,
  opaque_path,
  query,
  fragment,
};

// Lies above the highest Unicode code point, 0x10FFFF, so it cannot match any input. run feeds it
// exactly once past the last code point, unless a state rewinds the pointer.
constexpr char32_t kEof = 0xFFFFFFFF;

// Leading and trailing C0 controls and spaces go, and so does every tab and newline.
std::u32string preprocess(std::string_view input) {
  const std::u32string decoded = decode_utf8(input);
  std::size_t begin = 0;
  std::size_t end = decoded.size();
  while (begin < end && is_c0_control_or_space(decoded[begin])) ++begin;
  while (end > begin && is_c0_control_or_space(decoded[end - 1])) --end;
  std::u32string out;
  out.reserve(end - begin);
  for (std::size_t i = begin; i < end; ++i) {
    if (!is_ascii_tab_or_newline(decoded[i])) out.push_back(decoded[i]);
  }
  return out;
}

// Byte-string form used on path_buffer_, which holds UTF-8. '|' is accepted here and is rewritten
// to ':' when the segment is stored.
bool is_windows_drive_letter_utf8(std::string_view s) {
  return s.size() == 2 && is_ascii_alpha(static_cast<unsigned char>(s[0])) && (s[1] == ':' || s[1] == '|');
}

// One Parser runs one parse. States move through the input by changing pointer_: --pointer_ makes
// the next state read the same code point again, ++pointer_ skips the next one, and -1 restarts
// from the beginning.
class Parser {
 public:
  Parser(std::string_view input, const Url* base)
      : input_(preprocess(input)), base_(base ? std::optional<UrlRecord>(to_record(*base)) : std::nullopt) {}

  // If a state rewinds at kEof, pointer_ falls to n-1, the break is not taken, and the loop's
  // increment hands kEof to the new state. This is how end-of-input passes through several states.
  std::optional<Url> run() {
    const auto n = static_cast<std::ptrdiff_t>(input_.size());
    for (pointer_ = 0;; ++pointer_) {
      const char32_t c = pointer_ < n ? input_[static_cast<std::size_t>(pointer_)] : kEof;
      if (!step(c)) return std::nullopt;
      if (pointer_ >= n) break;
    }
    return to_url(std::move(url_));
  }

 private:
  // Looks at the code point after the current one, not at the current one.
  bool remaining_starts_with(char32_t ch) const {
    const auto next = static_cast<std::size_t>(pointer_ + 1);
    return next < input_.size() && input_[next] == ch;
  }

  std::u32string_view rest_from_pointer() const {
    return std::u32string_view(input_).substr(static_cast<std::size_t>(pointer_));
  }

  bool special() const { return url_.is_special(); }

  // The query becomes present but empty, so "a?" keeps its '?' when serialised and differs from
  // "a".
  void start_query() {
    url_.query = "";
    state_ = State::query;
  }

  void start_fragment() {
    url_.fragment = "";
    state_ = State::fragment;
  }

  // Only reached from relative states, which are entered only when base_ is engaged.
  void copy_authority_from_base() {
    url_.username = base_->username;
    url_.password = base_->password;
    url_.host = base_->host;
    url_.port = base_->port;
  }

  // Runs one state on code point `c`; false is failure. The states come in groups, each run by
  // a method of its own.
  bool step(char32_t c) {
    switch (state_) {
      case State::scheme_start:
      case State::scheme:
      case State::no_scheme:
        return scheme_states(c);
      case State::special_relative_or_authority:
      case State::path_or_authority:
      case State::relative:
      case State::relative_slash:
      case State::special_authority_slashes:
      case State::special_authority_ignore_slashes:
        return relative_states(c);
      case State::authority:
      case State::host:
      case State::port:
        return authority_states(c);
      case State::file:
      case State::file_slash:
      case State::file_host:
        return file_states(c);
      case State::path_start:
      case State::path:
      case State::opaque_path:
        return path_states(c);
      case State::query:
      case State::fragment:
        return query_and_fragment_states(c);
    }
    // Reached only if state_ holds a value outside the enum.
    return false;
  }

  // The scheme, or the decision that there is none and the input is relative to the base.
  bool scheme_states(char32_t c) {
    switch (state_) {
      case State::scheme_start:
        if (is_ascii_alpha(c)) {
          buffer_.push_back(ascii_lower(c));
          state_ = State::scheme;
        } else {
          state_ = State::no_scheme;
          // No scheme letter here, so the same code point is read again in no_scheme.
          --pointer_;
        }
        return true;

      case State::scheme:
        if (c != kEof && (is_ascii_alphanumeric(c) || c == '+' || c == '-' || c == '.')) {
          buffer_.push_back(ascii_lower(c));
        } else if (c == ':') {
          url_.scheme = encode_utf8(buffer_);
          buffer_.clear();
          // file is tested first because it is special too. A special scheme equal to the base's
          // may still be relative, e.g. "http:foo" against an http base. For a non-special scheme
          // followed by '/', ++pointer_ consumes that slash. Anything else, such as "mailto:x",
          // gets an opaque path.
          if (url_.scheme == "file") {
            state_ = State::file;
          } else if (special() && base_ && base_->scheme == url_.scheme) {
            state_ = State::special_relative_or_authority;
          } else if (special()) {
            state_ = State::special_authority_slashes;
          } else if (remaining_starts_with('/')) {
            state_ = State::path_or_authority;
            ++pointer_;
          } else {
            url_.has_opaque_path = true;
            state_ = State::opaque_path;
          }
        } else {
          // Not a scheme after all: start over as a relative reference.
          buffer_.clear();
          state_ = State::no_scheme;
          // The loop's ++ turns -1 into 0, so the whole input is reread as relative; for example
          // "a b" reaches ' ' and starts over.
          pointer_ = -1;
        }
        return true;

      case State::no_scheme:
        // Without a base, or against a base with an opaque path, only a fragment-only reference
        // such as "#x" can be resolved.
        if (!base_ || (base_->has_opaque_path && c != '#')) return false;
        if (base_->has_opaque_path) {
          url_.scheme = base_->scheme;
          url_.has_opaque_path = true;
          url_.opaque_path = base_->opaque_path;
          url_.query = base_->query;
          start_fragment();
        } else {
          state_ = base_->scheme != "file" ? State::relative : State::file;
          --pointer_;
        }
        return true;
      default:
        return false;
    }
  }

  // Between the scheme and the authority: slashes, and what a relative reference takes from the base.
  bool relative_states(char32_t c) {
    switch (state_) {
      case State::special_relative_or_authority:
        // A "//" after a scheme that matches the base means a new authority; both slashes are
        // consumed.
        if (c == '/' && remaining_starts_with('/')) {
          state_ = State::special_authority_ignore_slashes;
          ++pointer_;
        } else {
          state_ = State::relative;
          --pointer_;
        }
        return true;

      case State::path_or_authority:
        // The first slash was consumed in the scheme state, so this second one begins an
        // authority.
        if (c == '/') {
          state_ = State::authority;
        } else {
          state_ = State::path;
          --pointer_;
        }
        return true;

      case State::relative:
        url_.scheme = base_->scheme;
        if (c == '/' || (special() && c == '\\')) {
          state_ = State::relative_slash;
        } else {
          // No leading slash: keep the base's authority, path and query. '?' then replaces the
          // query and '#' keeps it. Any other code point drops the query and the last segment, so
          // base path [a, b] with input "c" gives "/a/c". At EOF the result is the base without
          // its fragment.
          copy_authority_from_base();
          url_.path = base_->path;
          url_.query = base_->query;
          if (c == '?') {
            start_query();
          } else if (c == '#') {
            start_fragment();
          } else if (c != kEof) {
            url_.query.reset();
            shorten_path(url_.path, false);
            state_ = State::path;
            --pointer_;
          }
        }
        return true;

      case State::relative_slash:
        // Special schemes treat backslashes as slashes; a non-special URL needs a real "//" to
        // reach the authority.
        if (special() && (c == '/' || c == '\\')) {
          state_ = State::special_authority_ignore_slashes;
        } else if (c == '/') {
          state_ = State::authority;
        } else {
          copy_authority_from_base();
          state_ = State::path;
          --pointer_;
        }
        return true;

      case State::special_authority_slashes:
        state_ = State::special_authority_ignore_slashes;
        // On "//" both are consumed. Otherwise the code point is reread, and ignore_slashes then
        // skips any run of '/' or '\'.
        if (c == '/' && remaining_starts_with('/')) {
          ++pointer_;
        } else {
          --pointer_;
        }
        return true;

      case State::special_authority_ignore_slashes:
        if (c != '/' && c != '\\') {
          state_ = State::authority;
          --pointer_;
        }
        return true;
      default:
        return false;
    }
  }

  // User information, host and port.
  bool authority_states(char32_t c) {
    switch (state_) {
      case State::authority:
        if (c == '@') {
          // A second '@' shows the earlier one belonged to the userinfo, so it is re-added
          // encoded; "a@b@c" gives user name "a%40b" and host "c". The first ':' moves output to
          // the password, and this holds across later '@'s.
          if (at_sign_seen_) buffer_.insert(0, U"%40");
          at_sign_seen_ = true;
          for (char32_t cp : buffer_) {
            if (cp == ':' && !password_token_seen_) {
              password_token_seen_ = true;
              continue;
            }
            append_percent_encoded(password_token_seen_ ? url_.password : url_.username, cp, EncodeSet::userinfo);
          }
          buffer_.clear();
        } else if (c == kEof || c == '/' || c == '?' || c == '#' || (special() && c == '\\')) {
          if (at_sign_seen_ && buffer_.empty()) return false;
          pointer_ -= static_cast<std::ptrdiff_t>(buffer_.size()) + 1;
          buffer_.clear();
          state_ = State::host;
        } else {
          buffer_.push_back(c);
        }
        return true;

      case State::host:
        // A ':' inside brackets belongs to an IPv6 address such as "[::1]" and does not start a
        // port. A port with no host before it fails.
        if (c == ':' && !inside_brackets_) {
          if (buffer_.empty()) return false;
          auto host = parse_host(buffer_, !special());
          if (!host) return false;
          url_.host = std::move(*host);
          buffer_.clear();
          state_ = State::port;
        } else if (c == kEof || c == '/' || c == '?' || c == '#' || (special() && c == '\\')) {
          // Rewinds so path_start sees the delimiter. An empty host is allowed only for
          // non-special schemes.
          --pointer_;
          if (special() && buffer_.empty()) return false;
          auto host = parse_host(buffer_, !special());
          if (!host) return false;
          url_.host = std::move(*host);
          buffer_.clear();
          state_ = State::path_start;
        } else {
          if (c == '[') inside_brackets_ = true;
          if (c == ']') inside_brackets_ = false;
          buffer_.push_back(c);
        }
        return true;

      case State::port:
        if (c != kEof && is_ascii_digit(c)) {
          buffer_.push_back(c);
        } else if (c == kEof || c == '/' || c == '?' || c == '#' || (special() && c == '\\')) {
          if (!buffer_.empty()) {
            std::uint32_t port = 0;
            for (char32_t digit : buffer_) {
              // The limit is checked after every digit, so the value cannot overflow; "65536"
              // fails on its last digit.
              port = port * 10 + (digit - '0');
              if (port > 65535) return false;
            }
            if (default_port(url_.scheme) == port) {
              url_.port.reset();
            } else {
              url_.port = static_cast<std::uint16_t>(port);
            }
            buffer_.clear();
          }
          state_ = State::path_start;
          --pointer_;
        } else {
          // Any other code point in a port, such as a letter, fails the parse.
          return false;
        }
        return true;
      default:
        return false;
    }
  }

  // The file scheme, whose host and drive letters follow rules of their own.
  bool file_states(char32_t c) {
    switch (state_) {
      case State::file:
        url_.scheme = "file";
        url_.host = "";
        if (c == '/' || c == '\\') {
          state_ = State::file_slash;
        } else if (base_ && base_->scheme == "file") {
          url_.host = base_->host;
          url_.path = base_->path;
          url_.query = base_->query;
          if (c == '?') {
            start_query();
          } else if (c == '#') {
            start_fragment();
          } else if (c != kEof) {
            url_.query.reset();
            // Input that starts with a drive letter replaces the base path entirely. Otherwise
            // shorten_path removes the last segment but keeps a lone drive letter; passing true
            // marks the scheme as file.
            if (!starts_with_windows_drive_letter(rest_from_pointer())) {
              shorten_path(url_.path, true);
            } else {
              url_.path.clear();
            }
            state_ = State::path;
            --pointer_;
          }
        } else {
          state_ = State::path;
          --pointer_;
        }
        return true;

      case State::file_slash:
        if (c == '/' || c == '\\') {
          state_ = State::file_host;
        } else {
          if (base_ && base_->scheme == "file") {
            url_.host = base_->host;
            if (!starts_with_windows_drive_letter(rest_from_pointer()) && !base_->path.empty() &&
                is_normalized_windows_drive_letter(base_->path[0])) {
              url_.path.push_back(base_->path[0]);
            }
          }
          state_ = State::path;
          --pointer_;
        }
        return true;

      case State::file_host:
        if (c == kEof || c == '/' || c == '\\' || c == '?' || c == '#') {
          --pointer_;
          // The rewound delimiter is then read in the path state, which stores the drive letter as
          // the first segment with '|' changed to ':'.
          if (is_windows_drive_letter(buffer_)) {
            // "file://C|/x": the drive letter is the first path segment, not a host.
            path_buffer_ = encode_utf8(buffer_);
            buffer_.clear();
            state_ = State::path;
          } else if (buffer_.empty()) {
            url_.host = "";
            state_ = State::path_start;
          } else {
            auto host = parse_host(buffer_, false);
            if (!host) return false;
            if (*host == "localhost") host->clear();
            url_.host = std::move(*host);
            buffer_.clear();
            state_ = State::path_start;
          }
        } else {
          buffer_.push_back(c);
        }
        return true;
      default:
        return false;
    }
  }

  // The path, segment by segment, or an opaque path.
  bool path_states(char32_t c) {
    switch (state_) {
      case State::path_start:
        // Special schemes consume one leading slash or backslash. A non-special URL with an empty
        // path can go straight to its query or fragment, and at EOF its path stays empty.
        if (special()) {
          state_ = State::path;
          if (c != '/' && c != '\\') --pointer_;
        } else if (c == '?') {
          start_query();
        } else if (c == '#') {
          start_fragment();
        } else if (c != kEof) {
          state_ = State::path;
          if (c != '/') --pointer_;
        }
        return true;

      case State::path:
        if (c == kEof || c == '/' || (special() && c == '\\') || c == '?' || c == '#') {
          // slash is true when more segments follow, so "." and ".." add an empty segment only
          // when they end the path.
          const bool slash = c == '/' || (special() && c == '\\');
          const bool is_file = url_.scheme == "file";
          // "/a/b/.." gives [a] and then an empty segment, serialised as "/a/". In "/a/../b" the
          // '/' after ".." adds nothing.
          if (is_double_dot_segment(path_buffer_)) {
            // A final ".." leaves an empty segment, except (as Node's URL does) in a non-special
            // URL whose path had nothing left to remove.
            const bool removed = shorten_path(url_.path, is_file);
            if (!slash && (removed || special())) url_.path.emplace_back();
          } else if (is_single_dot_segment(path_buffer_)) {
            if (!slash) url_.path.emplace_back();
          } else {
            if (is_file && url_.path.empty() && is_windows_drive_letter_utf8(path_buffer_)) {
              path_buffer_[1] = ':';
            }
            url_.path.push_back(path_buffer_);
          }
          path_buffer_.clear();
          if (c == '?') start_query();
          if (c == '#') start_fragment();
        } else {
          // For a non-special URL a backslash stays inside the segment, percent-encoded only if it
          // is in the path set.
          append_percent_encoded(path_buffer_, c, EncodeSet::path);
        }
        return true;

      case State::opaque_path:
        if (c == '?') {
          start_query();
        } else if (c == '#') {
          start_fragment();
        } else if (c != kEof) {
          // An opaque path encodes only C0 controls and non-ASCII code points; spaces and slashes
          // stay as they are.
          append_percent_encoded(url_.opaque_path, c, EncodeSet::c0_control);
        }
        return true;
      default:
        return false;
    }
  }

  // The query and the fragment, percent-encoded as they come.
  bool query_and_fragment_states(char32_t c) {
    switch (state_) {
      case State::query:
        if (c == '#') {
          start_fragment();
        } else if (c != kEof) {
          // Special schemes also encode the apostrophe in the query.
          append_percent_encoded(*url_.query, c, special() ? EncodeSet::special_query : EncodeSet::query);
        }
        return true;

      case State::fragment:
        // Once in the fragment, every code point up to EOF belongs to it; '#' and '?' are not
        // delimiters here.
        if (c != kEof) append_percent_encoded(*url_.fragment, c, EncodeSet::fragment);
        return true;
      default:
        return false;
    }
  }

  const std::u32string input_;
  // The base is held as a record, so its path is already split into segments.
  const std::optional<UrlRecord> base_;
  UrlRecord url_;
  State state_ = State::scheme_start;
  // Signed, because a restart sets it to -1 before the loop increments it.
  std::ptrdiff_t pointer_ = 0;
  std::u32string buffer_;    // scheme, authority, host, port and file host text
  std::string path_buffer_;  // the current path segment, already percent-encoded
  // Set once an '@' has been seen in the authority; a later '@' then re-encodes the previous one.
  bool at_sign_seen_ = false;
  // Set while the host text is between '[' and ']', so colons there are not taken as the port
  // separator.
  bool inside_brackets_ = false;
  // Set once the first ':' of the userinfo is seen; from then on the text goes to the password.
  bool password_token_seen_ = false;
};

}  // namespace

std::optional<Url> parse(std::string_view input, const Url* base) { return Parser(input, base).run(); }

}  // namespace ostrelan::url
