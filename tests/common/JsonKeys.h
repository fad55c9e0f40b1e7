// SPDX-License-Identifier: GPL-3.0-or-later
// What a JSON text holds in the order it is written: the objects in the order
// they open, each with its keys in order. A reader of the document sorts keys
// (QJsonObject does); the order checked is the text's.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// An object's path from the root ("analysis.parts[]" for an element of the
// array "parts" of "analysis"; "" for the root) and its keys as written.
struct ObjectKeys
{
    std::string path;
    std::vector<std::string> keys;
};

std::vector<ObjectKeys> ObjectsInOrder(const std::string& json);

} // namespace testing_support
