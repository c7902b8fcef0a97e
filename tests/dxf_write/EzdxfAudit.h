// ezdxf as an independent reader of the files the writer makes.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

inline std::string ezdxfCommand(const std::string& args) {
  std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  return python + " " + std::string(QV_SOURCE_DIR) + "/tests/dxf_write/ezdxf_audit.py " + args +
         " 2>&1";
}

inline std::string readAll(FILE* pipe) {
  std::string out;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, pipe)) out += buf;
  return out;
}

// The output of ezdxf_audit.py for the file, or "no-ezdxf" when ezdxf is not installed.
inline std::string ezdxfAudit(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(ezdxfCommand("'" + path + "'").c_str(), "r"),
                                              pclose);
  return pipe ? readAll(pipe.get()) : std::string();
}

// An ezdxf process that audits files as they are handed to it, while the caller makes
// the next ones; done() waits for it and gives what ezdxf_audit.py --each printed.
class EzdxfAuditor {
 public:
  explicit EzdxfAuditor(const std::filesystem::path& output)
      : output_(output),
        pipe_(popen((ezdxfCommand("--each - > '" + output.string() + "'")).c_str(), "w")) {}
  ~EzdxfAuditor() { done(); }
  void audit(const std::string& path) {
    if (pipe_) std::fprintf(pipe_, "%s\n", path.c_str()), std::fflush(pipe_);
  }
  std::string done() {
    if (pipe_) pclose(pipe_);
    pipe_ = nullptr;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(output_.string().c_str(), "r"), std::fclose);
    return file ? readAll(file.get()) : std::string();
  }

 private:
  std::filesystem::path output_;
  FILE* pipe_;
};
