// The host's file-name, temporary-folder and bit-mask helpers.
//
// Path buffers of the host are HOST_PATH_MAX bytes (255 characters and the NUL); the
// extension buffer of reduce_filename is HOST_EXT_MAX bytes. Both '/' and '\\'
// separate folders.
#pragma once

#include <cstdint>

constexpr int HOST_PATH_MAX = 256;
constexpr int HOST_EXT_MAX = 20;

// The host's temporary folder, ending with '/'. It is a private folder of the user:
// the folder named by host_set_temp_directory or the QVHOST_TEMPDIR environment
// variable when that is a directory of the user that nobody else may write (it is
// made with mode 0700 when missing), else a fresh folder made with mode 0700 under
// $TMPDIR or /tmp and removed with its files when the program ends. "" when no
// folder can be made.
const char* GetTempDirectory();
// Names the temporary folder (null or "" goes back to the private default). Returns
// 1 when the folder is used, 0 when it is refused (the default is used then).
char host_set_temp_directory(const char* dir);

// Splits path into dir (up to and including the last separator), name (without its
// extension) and ext (from the last '.' of the file name, dot included). Any output
// may be null; path may be one of the outputs. Returns 1, or 0 with every output
// empty when a part does not fit its buffer (dir and name HOST_PATH_MAX, ext
// HOST_EXT_MAX).
char reduce_filename(const char* path, char* dir, char* name, char* ext);
// name = dir + name + ext, in name's HOST_PATH_MAX bytes; the inputs may overlap.
// Returns 1, or 0 with name empty when the result does not fit.
char build_filename(char* name, const char* dir, const char* ext);

// Non-zero when a regular file of this name exists. mode is 0.
char file_exists(const char* name, int mode);

// The file name's extension with its dot (a pointer into a buffer of the host that
// the next call reuses), "" when it has none. A last extension of digits only, as in
// "part.dwg.2", is passed over: the extension before it is given.
const char* PathFindExtensionIgnoreNumbers(const char* path);

// Sets count bytes of mask to value.
void init_bit_mask(int count, int value, uint8_t* mask);
// Sets (on non-zero) or clears bit number `bit` of mask, bitsPerByte bits a byte.
void set_bit_mask(int on, int bitsPerByte, int bit, uint8_t* mask);

// Folder of the host program, ending with '/', in buf (HOST_PATH_MAX bytes).
void get_main_dir(char* buf);
void host_set_main_dir(const char* dir);
