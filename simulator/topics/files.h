// The printer's file system. Paths start with a volume and are divided by backslashes.
#pragma once

#include <map>
#include <set>
#include <string>

#include "simulator/protocol.h"

namespace simulator {

struct Files {
  // Without a closing backslash. Those that lie in no other are the volumes.
  std::set<std::string> directories = {"flash", R"(flash\fonts)", R"(flash\logs)", "ram"};
  std::map<std::string, Bytes> contents;

  // The most that one reply carries of a listing or a file.
  std::size_t chunkSize = 65'536;
};

void listVolumes(Exchange& exchange);
void listDirectory(Exchange& exchange);
void readFile(Exchange& exchange);
void writeFile(Exchange& exchange);
void removeFile(Exchange& exchange);

}  // namespace simulator
