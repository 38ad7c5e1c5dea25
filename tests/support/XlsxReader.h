// Reading back a workbook the program wrote: tests/support/read_xlsx.py, run by Debian's
// python with openpyxl, gives its sheets as JSON (see that script for the fields).
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace korvelan::testing {

inline nlohmann::json readWorkbook(const std::string& path) {
    const std::string command =
        std::string("/usr/bin/python3 '") + KORVELAN_XLSX_READER + "' '" + path + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string output;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        output.append(buffer.data(), n);
    try {
        return nlohmann::json::parse(output);
    } catch (const nlohmann::json::exception&) {
        throw std::runtime_error("openpyxl could not read " + path + ":\n" + output);
    }
}

} // namespace korvelan::testing
