// Message texts of both languages and the two routines that show them.
#include "text/Messages.h"

#include "core/Drawing.h"

#include <array>

namespace tv {
namespace {

// Supplies the wording of the program's messages in French and English and passes it to the user
// interface. MessageText picks the language's table, reads it through Lookup and gives ShowMessage
// the finished string; the settings and snapshot notes are assembled from literals around a path.
// Language 1 selects French and other values English. Nothing is stored here: the interface and
// the language come in through the Messenger or as arguments.
constexpr std::array<const char*, 11> FrenchTexts = {
    "Trop de points dans le dessin (>3000)",
    "Impossible de créer : ",
    "Impossible d'écrire : ",
    "Voulez-vous sauvegarder ?",
    "Problème bulle d'aide",
    "Problème d'affichage",
    "Gagné",
    "Il faut utiliser une image en noir et blanc !",
    "Impossible d'ouvrir le fichier",
    "Barre d'état non créée !",
    "Barre d'outils non créée !",
};

// Entries stand in the order of MessageBoxId, shifted by one, so inserting a text in the middle
// would shift the later ids. The table ends at id 5: in English, id 7 gives "err # 7".
constexpr std::array<const char*, 5> EnglishTexts = {
    "Too many points in the picture (>3000)",
    "Creation failed : ",
    "Write failed : ",
    "Do you want to save ?",
    "Problem Tooltip",
};

// N comes from the table passed in, so each language is checked against its own length.
template <std::size_t N>
const char* Lookup(const std::array<const char*, N>& table, int id)
{
    // Ids start at 1 and indexes at 0: id 5 reads index 4. Testing for id >= 1 first keeps id 0
    // from becoming index -1; an id out of range gives nullptr.
    return id >= 1 && static_cast<std::size_t>(id) <= N ? table[static_cast<std::size_t>(id - 1)] : nullptr;
}

} // namespace

std::string MessageText(int language, int id, const std::optional<std::string>& fileName)
{
    const char* text = language == 1 ? Lookup(FrenchTexts, id) : Lookup(EnglishTexts, id);
    // The null test must come first, because a std::string cannot be built from a null pointer.
    std::string result = text ? std::string(text) : "err # " + std::to_string(id);
    // Both texts end in " : ", so the name follows directly: id 2 in English with "a.bmp" gives
    // "Creation failed : a.bmp". For other ids a given name is ignored.
    if (fileName && (id == MsgCannotCreate || id == MsgCannotWrite))
        result += *fileName;
    return result;
}

MessageAnswer ShowMessage(const Messenger& messenger, int id, const std::optional<std::string>& fileName,
                          MessageButtons buttons)
{
    // The language is read through the Messenger's reference on each call, so a switch of language
    // takes effect with the next message.
    return messenger.ui.ShowMessageBox(MessageText(messenger.language, id, fileName), ProgramName, buttons,
                                       MessageIcon::Exclamation);
}

void ShowNote(const Messenger& messenger, const std::string& text)
{
    messenger.ui.ShowNote(text);
}

std::string SnapshotFolderFallbackText(int language, const std::string& folder)
{
    if (language == 1)
        return "Le dossier d'état n'est pas utilisable : les étapes d'annulation vont dans " + folder +
               " et ne pourront pas être récupérées après un arrêt brutal.";
    return "The state folder cannot be used: the undo steps go to " + folder +
           " and cannot be recovered after a crash.";
}

std::string SettingsTroubleText(int language, SettingsTrouble trouble, const std::string& path)
{
    const bool french = language == 1;
    switch (trouble) {
    case SettingsTrouble::Busy:
        return french ? "Le fichier des réglages " + path +
                            " est verrouillé par un autre programme : la modification est gardée et sera écrite dès qu'il sera libre."
                      : "The settings file " + path +
                            " is locked by another program: the change is kept and will be written once it is free.";
    case SettingsTrouble::TooLarge:
        return french ? "Le fichier des réglages " + path +
                            " dépasse 1 Mio : il n'est pas lu, les réglages par défaut s'appliquent et il reste tel quel."
                      : "The settings file " + path +
                            " is larger than 1 MiB: it is not read, the default settings apply and it is left as it is.";
    // Leaves the switch for the return below it, which also gives a value outside the enum a text.
    case SettingsTrouble::CannotWrite:
        break;
    }
    return french ? "Le fichier des réglages " + path +
                        " ne peut pas être écrit : les modifications valent pour cette session seulement."
                  : "The settings file " + path + " cannot be written: the changes hold for this run only.";
}

std::string SettingsTroubleStatusText(int language, SettingsTrouble trouble)
{
    const bool french = language == 1;
    switch (trouble) {
    case SettingsTrouble::Busy:
        return french ? "Réglages verrouillés : écrits plus tard" : "Settings locked: written later";
    case SettingsTrouble::TooLarge:
        return french ? "Réglages de plus de 1 Mio : non lus" : "Settings over 1 MiB: not read";
    case SettingsTrouble::CannotWrite:
        break;
    }
    return french ? "Réglages non enregistrés" : "Settings not saved";
}

void ShowPointLimitMessage(const Messenger& messenger)
{
    // The number follows MaxPoints, whereas the first entry of both tables spells out 3000; a
    // change of the limit means editing those too.
    messenger.ui.ShowMessageBox("Pas plus de " + std::to_string(MaxPoints) + " points", "Erreur",
                                MessageButtons::Ok, MessageIcon::Exclamation);
}

} // namespace tv
