// ezdxf as an independent reader of the files the writer makes.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

// The output of ezdxf_audit.py for the file, or "no-ezdxf" when ezdxf is not installed.
inline std::string ezdxfAudit(const std::string& path) {
  std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  std::string cmd = python + " " + std::string(QV_SOURCE_DIR) +
                    "/tests/dxf_write/ezdxf_audit.py '" + path + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  std::string out;
  if (!pipe) return out;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, pipe.get())) out += buf;
  return out;
}
