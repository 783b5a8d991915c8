/*
 * Hashes SQL text with OpenSSL's one-shot EVP_Digest and returns the raw digest bytes; a failed
 * digest throws DbError.
 */
#include "db/checksum.h"

#include <openssl/evp.h>

#include "db/db_error.h"
#include "db/error_text.h"

namespace ostrelan::db {

std::string sha384(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha384(), nullptr) != 1)
    throw DbError(errors::kChecksum);
  return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace ostrelan::db
