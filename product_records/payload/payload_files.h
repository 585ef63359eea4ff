#pragma once

#include <string>

#include "product_records/payload/pdb_status.h"

// Files and folders as the payload code sees them. It writes, often as root, so unlike the general
// helpers these do not take a symbolic link for what it points to. On false, outputs are unchanged.
namespace qdx {

// The maker's folder in the machine-wide Application Support folder. False when that is missing.
bool getLocalSupportFolder(std::string& folder);

bool entryExists(const std::string& path);
bool isRegularFile(const std::string& path);
bool isDirectory(const std::string& path);

bool getParentDirectory(const std::string& path, std::string& parent);

// Puts one slash between the parts; an empty `second` adds nothing. False when together they are
// longer than 1024 bytes.
bool joinPath(const std::string& first, const std::string& second, std::string& joined);

// Makes a folder with mode 0775, which only root may do. A folder that is there already, or a link
// to one, is Ok.
PdbStatus makeDirectory(const std::string& path);

// The same with the missing parents. The nearest entry that exists must be a folder, not a link.
PdbStatus makeDirectories(const std::string& path);

// Gives the folder and the file in it the modes 0755 and 0644, or 01777 and 0666 with
// `sharedWrite`, and as root also the owner 0 and the group 80. The folder may be a link, but a
// link in the file's place is skipped, and by root a hard one too. Keeps SQLite's locks on the
// file. Always answers 0.
int setSharedOwnership(const std::string& directory, const std::string& fileName, bool sharedWrite);

// As root, gives the folder, and the file at the path `file` in it, their shared owner and the mode
// 0755 or 0644 if a plain user owns or may write them. False when one of them stays in such hands.
// For any other user it does nothing, and is true.
bool takeFromPlainUsers(const std::string& directory, const std::string& file);

// Replaces `destination`, be it a link, by a copy of the regular file `source` with mode 0644.
// Whatever happens, the destination is either what it was or the whole copy. Takes no lock.
bool copyFile(const std::string& source, const std::string& destination);

}  // namespace qdx
