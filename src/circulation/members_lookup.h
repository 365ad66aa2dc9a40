#pragma once
// Member look-ups of the lending desk, the member screens, the fee and reservation screens:
// by card, by name key and by both keys, the name lines their lists show, and the identity
// line of a member.
//
// Each look-up leaves its rows, read-only, in core::ResultatAdherents, positioned on the
// first, and returns their count (also in `count`). A look-up that finds exactly one member
// makes it current: NoAdherentLu and core::NoAdherentCourant := its number.

#include <QString>
#include <QStringList>

#include "circulation/status_rows.h"
#include "platform/db/recordset.h"

class QListWidget;

namespace circulation {

// The number last found by a member look-up, as text.
inline QString NoAdherentLu;

// Widths of the two name keys (core::CalculerComp, mode 0).
inline constexpr int kLargeurCleNom = 20;
inline constexpr int kLargeurClePrenom = 10;

// Members whose card is `carte` (trailing blanks do not count: a card stored on 20
// characters equals the same typed on 13).
int RechercherAdherentCodeBarre(const QString& carte, int& count);
// Members by name key. mode 20: the key whole; mode 0: the distinct names (NomAdher,
// NomAdherComp) whose key starts with `cle`, and no current member; any other mode: every
// member whose key starts with `cle`. Callers pass the trimmed key's length as mode. Ordered
// by name key, then first-name key. A blank key finds no one, whatever the mode.
int RechercherAdherentsNom(const QString& cle, int mode, int& count);
// Members whose name key and first-name key are these, by name key and first name.
int RechercherAdherentNomPrenom(const QString& cleNom, const QString& clePrenom, int& count);

// The list lines of the first `count` rows of the last look-up: trimmed name, ", ", trimmed
// first name. With `nomSeul` (the distinct names of mode 0) the trimmed name alone.
QStringList LignesNomsAdherents(int count, bool nomSeul = false);
// The member chooser's list: one line per member of the last look-up.
void RemplirNomsAdherentsChoix(QListWidget* liste, int count);

// Splits a list line at its first comma: the name before it, the first name the 30
// characters that start two places after it. False when the line holds no comma.
bool SeparerNomPrenom(const QString& ligne, QString& nom, QString& prenom);
// The member of a list line: split, then both keys looked up. Returns the count; only with
// exactly one is the member current. A line without a comma finds nothing (0) and changes
// nothing.
int ChercherAdherentLigne(const QString& ligne);

// The identity line of a member: trimmed first name, a blank, trimmed name, and the suffix
// of the member type (a group's responsible person, or the type after 18 blanks) in the
// edition's language.
QString LigneIdentiteAdherent(const LigneAdherent& adher);
// Reads the current member (core::LireAdherent) and gives its identity line in `identite`.
// False, with `identite` empty, when core::NoAdherentCourant names no member.
bool FormaterIdentiteAdherent(QString& identite);

}  // namespace circulation
