#pragma once
// Items bought with coins in the challenges. Each list's purchases are kept under a stored key of
// their own, beside the scene's lock lists, as the item numbers separated by "," ("1,4"), so a
// purchase stays open on every later visit while the lock lists keep their format.
#include <string>
#include <vector>

namespace zentle {

/// The item numbers stored under key; an entry that does not read as one is left out.
std::vector<int> boughtItems(const std::string& key);
/// Adds item n to those stored under key (once).
void storeBought(const std::string& key, int n);

}  // namespace zentle
