#pragma once
// The two look-ups of the lending desk that other subsystems share: the current member and
// a document by its bar code.

#include <QString>

#include "core/database.h"

namespace core {

inline long long NoAdherentCourant = 0;  // the current member
inline int AdherentTrouve = 0;           // rows found by the last LireAdherent
inline QString NomAdherentCourant;       // "name, first name" of the current member
inline QString CodeBarreSaisi;           // the last bar code looked up, blank-padded to 20

// TableAdher := the editable row of member NoAdherentCourant. Returns AdherentTrouve; when
// found, NomAdherentCourant := trimmed name, ", ", trimmed first name.
int LireAdherent();

// The documents whose bar code is `code` (padded or cut to 20 characters), read-only in
// LivreCourant; from the first: its number, title and first author. A blank code finds
// nothing and changes nothing. Returns the count (also in `count`).
int RechercherCodeBarre(const QString& code, long long& numero, QString& titre, QString& auteur, int& count);

// Member `numero` as the messages name one: "name first name (member no. N)", the number
// alone when the row has no name or is gone.
QString NommerAdherent(long long numero);

}  // namespace core
