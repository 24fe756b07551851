// Writes the starting corpora of the fuzz targets from the shared code vectors: each vector as a
// code, as the JSON bytes inside it, as a gift link and as a page message.
//
//   make_seeds <codes.json> <corpus root>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "gift/base64.h"

namespace {

namespace fs = std::filesystem;

// The bytes a code's body stands for, whatever they are; nothing when the body is not base64.
std::optional<std::string> bodyBytes(std::string code)
{
    if (!code.starts_with("KQ1.")) return std::nullopt;
    std::string body = code.substr(4);
    for (char& c : body) {
        if (c == '-') c = '+';
        else if (c == '_') c = '/';
    }
    while (body.size() % 4 != 0) body += '=';
    return base64::decodeStrict(body);
}

void write(const fs::path& folder, const std::string& name, const std::string& bytes)
{
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: make_seeds <codes.json> <corpus root>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    const auto vectors = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!vectors.is_array()) {
        std::cerr << argv[1] << ": not a list of code vectors\n";
        return 1;
    }
    const fs::path root = argv[2];
    int index = 0;
    for (const auto& vector : vectors) {
        const std::string code = vector.value("code", "");
        const std::string name = "vector-" + std::to_string(index++);
        write(root / "gift_from_code", name, code);
        write(root / "open_urls", name, "quillmoor://keep?gift=" + code);
        const auto bytes = bodyBytes(code);
        if (!bytes) continue;
        write(root / "gift_decode", name, *bytes);
        // Set-up: stored letter, page ready. One keep message from the main frame, calls completed.
        write(root / "script_message", name,
              std::string("\x03\x08", 2) + R"({"action":"keep","gift":)" + *bytes + "}");
    }
    return 0;
}
