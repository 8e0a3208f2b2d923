#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz.h"

// Replays every file of the folders that it is given, in the order of their names: the seed corpus
// of a fuzz target and the inputs that once broke it. A broken property aborts, naming the file.
int main(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    if (!std::filesystem::is_directory(argv[i])) {
      std::cerr << argv[i] << " is not a folder\n";
      return 2;
    }
    for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
      if (entry.is_regular_file()) {
        inputs.push_back(entry.path());
      }
    }
  }
  std::ranges::sort(inputs);
  for (const auto& file : inputs) {
    std::cerr << "replaying " << file.string() << '\n';
    std::ifstream stream(file, std::ios::binary);
    const std::string input{std::istreambuf_iterator<char>(stream), {}};
    corvani::fuzz::fuzz_one(input);
  }
  std::cout << inputs.size() << " passed, 0 failed\n";
  return inputs.empty() ? 1 : 0;
}
