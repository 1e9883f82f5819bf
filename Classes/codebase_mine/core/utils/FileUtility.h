#pragma once

#include <string>

// Asset folder queries answered by the Java side.
class FileUtility {
public:
    // The number of files in the asset folder; 0 without the Java side.
    static int getImgFileCount(const std::string& folder);
};
