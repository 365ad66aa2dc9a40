#pragma once
// A form kept open while other desks write the same row: which of its fields a save writes,
// and which it must refuse because another desk changed them meanwhile to something else.
// Each field is compared in its stored form: the value the row held when the form opened,
// the value the form would write now, and the value the row holds when read again inside
// the save's write transaction.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace platform::db {

class Recordset;

// One column a form shows and may write.
struct ChampEdite {
  QString colonne;   // the column's name in the row
  QVariant ouvert;   // the row's value when the form opened (or after its last save)
  QVariant saisi;    // what the form would write now, in the column's stored form
};

struct Fusion {
  QStringList aEcrire;   // changed by the user and not changed to something else meanwhile
  QStringList conflits;  // changed by the user and meanwhile by another desk, to another value
  bool refuse() const { return !conflits.isEmpty(); }
};

// One value as a form can tell it: Null and a text of blanks are the same empty box, texts
// compare without their trailing blanks, numbers by value whatever their stored type.
bool MemeValeur(const QVariant& a, const QVariant& b);

// Compares each field with `ligne`'s current row, read again inside the write transaction.
Fusion Fusionner(const std::vector<ChampEdite>& champs, const Recordset& ligne);

}  // namespace platform::db
