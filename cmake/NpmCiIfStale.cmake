# Script (cmake -P): installs the interface's npm packages exactly as locked, unless
# node_modules already holds what package-lock.json describes. The stamp file is shared with
# scripts/install-deps. A lock keeps builds in several build folders from installing at once.
#   -DUI_DIR=<ui folder> [-DNPM=<npm executable>]
if(NOT UI_DIR)
  message(FATAL_ERROR "UI_DIR is required")
endif()
if(NOT NPM)
  set(NPM npm)
endif()

string(MD5 lock_name "${UI_DIR}")
set(lock_file "/tmp/ostrelan-npm-${lock_name}.lock")
file(LOCK "${lock_file}" GUARD PROCESS TIMEOUT 900 RESULT_VARIABLE lock_result)
if(NOT lock_result EQUAL 0)
  message(FATAL_ERROR "Could not lock ${lock_file}: ${lock_result}")
endif()

set(lock "${UI_DIR}/package-lock.json")
set(stamp "${UI_DIR}/node_modules/.ostrelan-lock-stamp")
set(stale TRUE)
if(EXISTS "${stamp}")
  file(SHA256 "${lock}" lock_hash)
  file(SHA256 "${stamp}" stamp_hash)
  if(lock_hash STREQUAL stamp_hash)
    set(stale FALSE)
  endif()
endif()

if(stale)
  message(STATUS "Installing the interface's npm packages (npm ci)")
  execute_process(COMMAND "${NPM}" ci --no-audit --no-fund
                  WORKING_DIRECTORY "${UI_DIR}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "npm ci failed in ${UI_DIR}")
  endif()
  file(COPY_FILE "${lock}" "${stamp}")
endif()
