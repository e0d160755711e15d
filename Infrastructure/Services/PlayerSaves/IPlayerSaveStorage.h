#pragma once
#include <string>
#include <vector>

namespace Infrastructure::Services::PlayerSaves {

// One save file with its previous copy.
class IPlayerSaveStorage {
public:
    virtual ~IPlayerSaveStorage() = default;

    virtual std::string Location() const = 0;
    virtual std::string PreviousLocation() const = 0;
    virtual bool Exists() const = 0;
    virtual bool ExistsPrevious() const = 0;
    virtual std::string ReadAllText() const = 0;
    virtual std::string ReadPreviousAllText() const = 0;
    // Writes through a temporary file that takes the file's place; the replaced file
    // becomes the previous copy.
    virtual void WriteAllTextAtomic(const std::string& json) = 0;
    // Makes both the file and its previous copy hold the text.
    virtual void ReplaceAllTextAtomic(const std::string& json) = 0;
    // Deletes the file, its temporary file and its previous copy.
    virtual void Delete() = 0;
    // Copies the file and its previous copy aside under time-stamped names, never over an
    // existing copy; returns the copies made.
    virtual std::vector<std::string> PreserveUnreadableCopies(const std::string& reason) = 0;
};

} // namespace Infrastructure::Services::PlayerSaves
