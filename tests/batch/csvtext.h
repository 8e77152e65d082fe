// The program's CSV outputs read back: leading comment lines, a header, rows.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tussle::csvtext {

struct Table {
    std::vector<std::string> comments;  // lines that start with "#", without it
    std::vector<std::string> header;
    std::vector<std::map<std::string, std::string>> rows;
    std::vector<std::string> lines;  // the rows as written
};

inline std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream cells(line + ",");
    for (std::string cell; std::getline(cells, cell, ',');) out.push_back(cell);
    return out;
}

// The first line that is not a comment is the header.
inline Table readtable(const std::string& text) {
    Table t;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind('#', 0) == 0) {
            t.comments.push_back(line.substr(1));
        } else if (t.header.empty()) {
            t.header = fields(line);
        } else {
            std::map<std::string, std::string> row;
            const std::vector<std::string> f = fields(line);
            for (std::size_t i = 0; i < t.header.size() && i < f.size(); ++i) row[t.header[i]] = f[i];
            t.rows.push_back(row);
            t.lines.push_back(line);
        }
    }
    return t;
}

// The lines that do not start with "#".
inline std::string withoutcomments(const std::string& text) {
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind('#', 0) != 0) out += line + "\n";
    }
    return out;
}

}  // namespace tussle::csvtext
