// The shape of src/: every folder includes only itself and the folders below it, platform/
// knows nothing of the program, and the UI-free logic of a folder never reaches a window (the
// framework, a windows/ folder or a Qt header). Reads the includes of the tree as it stands, so
// a back-reference fails here, naming the file and the include, before it becomes a habit.
// The names follow the folders too: what a file defines stands in its folder's namespace, so
// that a qualified name read anywhere says the layer it comes from.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The folders of src/ from the bottom up. A folder may include those at its own rank or
// below; the procedure folders each have a rank of their own, so that two of them never use
// each other both ways.
constexpr std::array<std::string_view, 11> Layers = {
    "platform",   // project-free primitives
    "dictionary", // record layouts, keys, value lists, relations, messages as data
    "runtime",    // process and thread state, access and relation objects, shared rules
    "ui",         // the window framework on Qt
    "access",     "settings", "engine", "register", "reports", "exchange", // the procedures
    "app", // start-up, the frame and its menu, main
};

std::optional<std::size_t> rankOf(std::string_view folder) {
    const auto it = std::find(Layers.begin(), Layers.end(), folder);
    if (it == Layers.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(it - Layers.begin());
}

std::string_view firstSegment(std::string_view path) {
    return path.substr(0, path.find('/'));
}

bool inWindowCode(std::string_view path) {
    const std::string_view top = firstSegment(path);
    return top == "ui" || top == "app" || path.find("/windows/") != std::string_view::npos;
}

// Why `include` (as written between quotes or angle brackets) may not stand in `file` (a path
// relative to src/), or nothing when it may.
std::optional<std::string> refusal(std::string_view file, std::string_view include, bool angled) {
    if (angled) {
        // Qt headers are named Q<Upper>...; the core stays free of them.
        const bool qt =
            include.size() > 1 && include[0] == 'Q' && include[1] >= 'A' && include[1] <= 'Z';
        if (qt && !inWindowCode(file)) {
            return "UI-free code includes a Qt header";
        }
        return std::nullopt;
    }
    const auto from = rankOf(firstSegment(file));
    const auto to = rankOf(firstSegment(include));
    if (!from) {
        return "the file stands in a folder that is not a layer";
    }
    if (!to) {
        return "the include names no layer of src/";
    }
    if (*to > *from) {
        return "uses a layer above its own";
    }
    if (!inWindowCode(file) && inWindowCode(include)) {
        return "UI-free code includes window code";
    }
    return std::nullopt;
}

struct Violation {
    std::string file;
    std::string include;
    std::string why;
};

std::vector<Violation> violationsIn(const std::filesystem::path& root) {
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Violation> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) {
            continue;
        }
        const std::string file = entry.path().lexically_relative(root).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, match, includeLine)) {
                continue;
            }
            if (auto why = refusal(file, match[2].str(), match[1].str() == "<")) {
                found.push_back({file, match[2].str(), *why});
            }
        }
    }
    return found;
}

// The namespace a file's definitions stand in: its folder's name under korvelan, the
// sub-folder's for platform/ (store, text, ...), and registry for register/ (a keyword).
std::string namespaceOf(std::string_view file) {
    std::string_view top = firstSegment(file);
    if (top == "platform") {
        top = firstSegment(file.substr(top.size() + 1));
    }
    return top == "register" ? "registry" : std::string(top);
}

// The first line of `text` (a file at `file`, relative to src/) that defines something in a
// namespace of korvelan other than the file's own (or one nested in it), or nothing. A block
// of forward declarations (`class Thread;`) of another layer's types is allowed: it defines
// nothing.
std::optional<std::string> foreignDefinition(std::string_view file, const std::string& text) {
    static const std::regex opening(R"(^namespace korvelan::(\w+)(::\w+)* \{\s*$)");
    static const std::regex declaration(R"(^\s*(class|struct) \w+;\s*(//.*)?$)");
    static const std::regex nothing(R"(^\s*(//.*)?$)");
    const std::string own = namespaceOf(file);
    std::istringstream in(text);
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
        if (!std::regex_match(line, match, opening) || match[1].str() == own) {
            continue;
        }
        const std::string foreign = match[1].str();
        // The block ends at the brace that closes it; braces of nested blocks count.
        int depth = 1;
        while (depth > 0 && std::getline(in, line)) {
            for (char c : line.substr(0, line.find("//"))) {
                depth += c == '{' ? 1 : c == '}' ? -1 : 0;
            }
            if (depth > 0 && !std::regex_match(line, nothing) &&
                !std::regex_match(line, declaration)) {
                return "korvelan::" + foreign + ": " + line;
            }
        }
    }
    return std::nullopt;
}

TEST(Layering, EveryFileDefinesOnlyInItsFoldersNamespace) {
    const std::filesystem::path root = KORVELAN_SOURCE_DIR;
    ASSERT_TRUE(std::filesystem::is_directory(root / "platform")) << root;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) {
            continue;
        }
        const std::string file = entry.path().lexically_relative(root).generic_string();
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        ++files;
        if (auto where = foreignDefinition(file, text.str())) {
            ADD_FAILURE() << file << " defines in another folder's namespace, " << *where;
        }
    }
    EXPECT_GT(files, 100);
}

TEST(Layering, TheNamespaceRuleItself) {
    struct Case {
        const char* file;
        const char* text;
        bool allowed;
    };
    const Case cases[] = {
        {"runtime/Thread.h", "namespace korvelan::runtime {\nclass Thread {};\n}\n", true},
        {"runtime/Thread.h", "namespace korvelan::dictionary {\nclass Thread {};\n}\n", false},
        {"engine/RunSupport.h", "namespace korvelan::runtime {\nclass Ui;\nclass Thread;\n}\n",
         true},
        {"engine/RunSupport.h",
         "namespace korvelan::runtime {\nclass Ui;\n} // namespace korvelan::runtime\n"
         "namespace korvelan::engine {\nint f();\n}\n",
         true},
        {"engine/RunSupport.h", "namespace korvelan::app {\ninline int f() { return 1; }\n}\n",
         false},
        {"platform/store/RecordFile.h", "namespace korvelan::store {\nstruct Key {};\n}\n", true},
        {"platform/store/RecordFile.h", "namespace korvelan::text {\nstruct Key {};\n}\n", false},
        {"platform/evaluator/Internal.h",
         "namespace korvelan::evaluator::detail {\nstruct Failure {};\n}\n", true},
        {"register/AssetRules.h", "namespace korvelan::registry {\nint f();\n}\n", true},
        {"settings/OldLayouts.h", "namespace korvelan::settings::old {\nint f();\n}\n", true},
        {"ui/View.cpp", "namespace korvelan::runtime {\nnamespace {\n}\nint g();\n}\n", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!foreignDefinition(c.file, c.text).has_value(), c.allowed) << c.file << ":\n"
                                                                             << c.text;
    }
}

TEST(Layering, EveryIncludeOfTheTreeStandsBelowItsFile) {
    const std::filesystem::path root = KORVELAN_SOURCE_DIR;
    ASSERT_TRUE(std::filesystem::is_directory(root / "platform")) << root;
    for (const Violation& v : violationsIn(root)) {
        ADD_FAILURE() << v.file << " includes \"" << v.include << "\": " << v.why;
    }
}

TEST(Layering, TheRuleItself) {
    struct Case {
        const char* file;
        const char* include;
        bool angled;
        bool allowed;
    };
    const Case cases[] = {
        {"platform/store/RecordFile.cpp", "platform/text/Text.h", false, true},
        {"platform/store/RecordFile.cpp", "dictionary/Layouts.h", false, false},
        {"platform/evaluator/Parser.cpp", "runtime/Process.h", false, false},
        {"dictionary/Field.cpp", "runtime/Thread.h", false, false},
        {"runtime/Thread.cpp", "dictionary/Layouts.h", false, true},
        {"runtime/Process.cpp", "settings/YaziciAyarlari.h", false, false},
        {"ui/Browse.cpp", "runtime/Thread.h", false, true},
        {"ui/Browse.cpp", "register/windows/GrubListesi.h", false, false},
        {"engine/KvlHesabi.cpp", "ui/QtUi.h", false, false},
        {"engine/KvlHesabi.cpp", "engine/windows/AmortismanHesabi.h", false, false},
        {"engine/KvlHesabi.cpp", "QString", true, false},
        {"engine/KvlHesabi.cpp", "vector", true, true},
        {"engine/windows/AmortismanHesabi.cpp", "QDialog", true, true},
        {"register/windows/KorvelanListesi.cpp", "engine/windows/AmortismanHesabi.h", false, true},
        {"engine/windows/AmortismanHesabi.cpp", "register/windows/KorvelanListesi.h", false, false},
        {"settings/DonemiUygula.cpp", "access/Rights.h", false, true},
        {"access/Rights.cpp", "settings/DonemiUygula.h", false, false},
        {"reports/ReportRun.cpp", "app/Menu.h", false, false},
        {"app/windows/Main.cpp", "reports/windows/StdKvlRapor.h", false, true},
        {"app/main.cpp", "QApplication", true, true},
        {"main/korvelan.cpp", "app/StartUp.h", false, false},
        {"engine/KvlHesabi.cpp", "nowhere/Thing.h", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!refusal(c.file, c.include, c.angled).has_value(), c.allowed)
            << c.file << " including " << c.include;
    }
}

} // namespace
