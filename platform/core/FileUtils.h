// File and folder helpers in the manner of the run-time library. Paths are
// UTF-16 text; both '\' and '/' separate folders when a path is taken apart.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/UString.h"

namespace qv {

#ifdef _WIN32
inline constexpr char16_t PathDelim = u'\\';
#else
inline constexpr char16_t PathDelim = u'/';
#endif

bool FileExists(StringView path);
bool DirectoryExists(StringView path);
// Creates the folder and every missing parent; true when it exists afterwards.
bool ForceDirectories(StringView path);
// The same, but a folder that cannot be made throws EInOutError naming that
// folder and the system's reason.
void CreateFolders(StringView path);
bool RemoveFile(StringView path);

// "C:\a\b.txt" -> "C:\a\" ; ExtractFileDir -> "C:\a" ; ExtractFileName -> "b.txt"
String ExtractFilePath(StringView path);
String ExtractFileDir(StringView path);
String ExtractFileName(StringView path);
String ExtractFileExt(StringView path);
String IncludeTrailingPathDelimiter(StringView path);
String ExcludeTrailingPathDelimiter(StringView path);

// Whole-file reads and writes; they throw EFOpenError / EFCreateError /
// EWriteError naming the file and the system's reason.
std::vector<uint8_t> ReadFileBytes(StringView path);
void WriteFileBytes(StringView path, const void* data, size_t size);

// A file that does not exist yet, written once: the bytes go to tempPath (on
// the same volume as its names, replaced when it exists) and are made
// durable there, and the whole file is then moved under the first name that
// takes it. So a process that is killed on the way leaves at most tempPath
// behind, never a part of the file under a name, and each further name
// tried costs a move, not another write. A file not moved goes with the
// object.
enum class TNewFileResult {
  Written,
  Taken,        // a file or folder has exactly this name
  NameTooLong,  // the file system refuses the name
};
class TNewFile {
 public:
  // A write that fails throws EWriteError naming reportedPath (the name the
  // file is meant for) and the system's reason, leaving nothing behind.
  TNewFile(StringView tempPath, StringView reportedPath, const void* data, size_t size);
  ~TNewFile();
  TNewFile(const TNewFile&) = delete;
  TNewFile& operator=(const TNewFile&) = delete;

  // Written: the file is at path now. Taken, NameTooLong: nothing is under
  // path and the file waits for another name; a name the file system cannot
  // hold is reported as NameTooLong also where the system would store it cut
  // short (Wine on a file system with a 255-byte limit). Other failures
  // throw EFCreateError naming path.
  TNewFileResult MoveTo(StringView path);

 private:
  String temp_;
  bool waiting_ = true;  // the file is at temp_
};

// Puts a complete new file in the place of path: the bytes go to a new file
// beside it, which then replaces path in one step, so that path is always
// either the old file, whole, or the new one. Throws EWriteError naming path
// and the system's reason, with the old file untouched and nothing else left.
void ReplaceFileBytes(StringView path, const void* data, size_t size);

}  // namespace qv
