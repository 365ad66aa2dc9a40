#pragma once
// A form kept open while other desks write the same row: which of its fields a save writes,
// and which it must refuse because another desk changed them meanwhile to something else.
// Each field is compared in its stored form: the value the row held when the form opened,
// the value the form would write now, and the value the row holds when read again inside
// the save's write transaction.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace platform::db {

class Recordset;

// One column a form shows and may write.
struct ChampEdite {
  QString colonne;   // the column's name in the row
  QVariant ouvert;   // the row's value when the form opened (or after its last save)
  QVariant saisi;    // what the form would write now, in the column's stored form
  // Columns that only mean something together (the sizes of one label sheet, two options
  // that exclude each other) carry one name here: they are judged as one field, written all
  // together, and a conflict names the group once.
  QString groupe = {};
  // How the form reads the column when it shows it through a rule (a box ticked for "1", a
  // default put in an empty box): the row's value goes through it before it is compared.
  // `ouvert` and `saisi` are already in that form.
  std::function<QVariant(const QVariant&)> lu = {};
};

struct Fusion {
  QStringList aEcrire;   // changed by the user and not changed to something else meanwhile
  QStringList conflits;  // changed by the user and meanwhile by another desk, to another value
                         // (a group by its name)
  bool refuse() const { return !conflits.isEmpty(); }
};

// One value as a form can tell it: Null and a text of blanks are the same empty box, texts
// compare without their trailing blanks, numbers by value whatever their stored type.
bool MemeValeur(const QVariant& a, const QVariant& b);

// Compares each field with `ligne`'s current row, read again inside the write transaction.
Fusion Fusionner(const std::vector<ChampEdite>& champs, const Recordset& ligne);

}  // namespace platform::db
