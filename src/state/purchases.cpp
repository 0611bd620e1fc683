/*
 * Keeps lists of item numbers in the preference store, each as one comma-separated string. Adding
 * an item parses the whole list, stops if the number is already there, and otherwise writes the
 * list back.
 */
#include "state/purchases.h"

#include <algorithm>

#include "platform/prefs.h"

namespace zentle {

std::vector<int> boughtItems(const std::string& key) {
    std::vector<int> out;
    const std::string text = Prefs::getString(key, "");
    size_t start = 0;
    while (start < text.size()) {
        const size_t comma = text.find(',', start);
        const std::string e = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Four digits at most, so stoi cannot overflow: "1,,x,12345,4" gives 1 and 4.
        if (!e.empty() && e.size() <= 4 && e.find_first_not_of("0123456789") == std::string::npos) out.push_back(std::stoi(e));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

void storeBought(const std::string& key, int n) {
    std::vector<int> items = boughtItems(key);
    if (std::find(items.begin(), items.end(), n) != items.end()) return;
    items.push_back(n);
    std::string text;
    for (int i : items) text += (text.empty() ? "" : ",") + std::to_string(i);
    Prefs::setString(key, text);
}

}  // namespace zentle
