#pragma once
// The one-character codes every screen shares: medium (`support`), section, holdings class
// (`Fonds`) and availability (`dispo`); the medium and section filter the searches and the
// print lists apply to each document; and the way back from a result list to its search.

#include <QString>
#include <array>
#include <functional>

namespace core {

// Media. Both book codes mean "book" whatever the edition; any other character is a medium
// the user defined in `Support`.
inline const QString kSupportLivreFr = QStringLiteral("L");  // book, French editions
inline const QString kSupportLivreEn = QStringLiteral("B");  // book, English editions
inline const QString kSupportDisque = QStringLiteral("D");
inline const QString kSupportVideo = QStringLiteral("V");
inline const QString kSupportCdrom = QStringLiteral("C");

// Availability.
inline const QString kDispoDisponible = QStringLiteral("1");
inline const QString kDispoPrete = QStringLiteral("2");
inline const QString kDispoExclu = QStringLiteral("3");  // may not leave the library

// The book code and the youth section code that the current edition writes.
QString CodeSupportLivre();
QString CodeSectionJeunesse();
bool EstLivre(const QString& support);
bool EstJeunesse(const QString& section);  // "J" or "C"

// Holdings class of a document from its medium and section.
QString CalculerFonds(const QString& support, const QString& section);

// Widest bar code a document, a box or a look-up takes.
inline constexpr int kLargeurCodeBarre = 20;
// Widest bar code typed for a document, in the editor and at the desk's document field: a
// longer one could be stored but never lent by scan.
inline constexpr int kLargeurCodeBarreDocument = 13;

// A typed bar code as the setting Nbzeraut fills it: a code of ASCII digits (blanks around
// it ignored) shorter than the setting's number gets zeros on its left up to that width,
// at most `largeurMax`. Nothing is ever cut: an empty text, a text with anything but
// digits (a name), a code already as long, or a width of 0 or blank gives `code` unchanged.
QString CompleterCodeBarre(const QString& code, const QString& nbzeraut, int largeurMax = kLargeurCodeBarre);

// Filter state, set by the searches and the print dialog before they build a list.
inline int FiltreSupport = 0;  // 0 all, 1 books, 2 discs, 3 videos, 4 CD-ROMs, 5 CodeSupportFiltre
inline QString CodeSupportFiltre;  // user medium code, used when FiltreSupport is 5
inline int FiltreFonds = 0;  // 0 both sections, 1 adult, 2 youth
inline int Rejet = 0;        // result most callers pass to FiltrerSupportSection: 1 excluded, 0 kept
// Search screen a result list came from: 1 Rechdoc, 2 RechercheDocumentaire, 3 lexoj12C.
inline int OrigineRecherche = 0;

// Sets `rejet` to 1 when the document falls outside the filters, 0 when it stays; also
// returns it.
int FiltrerSupportSection(const QString& support, const QString& section, int& rejet);

// The screens RetourRecherche reaches belong to the search subsystem, which core cannot
// name: that subsystem installs these when its screens exist. An empty one does nothing.
inline std::function<void()> DechargerListeHomonymes;
// Indexed by OrigineRecherche: [1] shows Rechdoc, [2] RechercheDocumentaire, [3] lexoj12C.
inline std::array<std::function<void()>, 4> AfficherRechercheOrigine;

// Closes the result list and shows the search screen it came from; an unknown origin
// shows no screen.
void RetourRecherche();

}  // namespace core
