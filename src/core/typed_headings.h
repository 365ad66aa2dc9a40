#pragma once
// The headings a typed value names: an author, subject, publisher or series typed rather than
// picked from a completion list is compared with the headings by comparison key, so that the
// searches find the heading it names and the editor files it under that heading instead of
// making a second heading of the same key.

#include <QString>
#include <optional>
#include <vector>

namespace core {

// The kinds of heading a value may name by its text.
enum class SorteVedette { Auteur, Matiere, Editeur, Collection };

// How far a typed value reaches.
struct PorteeTapee {
  // When no heading has the value's whole key, the headings whose key begins with it (at
  // most two, enough to ask which one), as a completion list offers them.
  bool debuts = true;
  // Authors only: the role code (one character) the heading must carry; empty for any role.
  QString role;
};

struct VedettesTapees {
  // The headings found, in key order: none, the one the value names, or more than one, for
  // the user to pick among.
  std::vector<long long> numeros;
  // The one heading was reached only through rejected forms.
  bool parRenvoi = false;
  // A heading row of the value's whole key (of that role) has the value's very text.
  bool texteExistant = false;
};

// The headings of kind `sorte` a typed value names. Values and headings are compared by
// their whole comparison keys (trailing blanks, case and accents aside): the headings whose
// key is the value's come first, even when the value begins others as well. A rejected form
// stands for the accepted heading it leads to, and a heading reached twice counts once.
VedettesTapees ChercherVedettesTapees(SorteVedette sorte, const QString& valeur, const PorteeTapee& portee = {});

// How the accepted headings of kind `sorte` write the value's whole comparison key, whatever
// their role: the value itself when one of them has its very text, else the first in key
// order; nullopt when none has that key. A new heading of another role takes this form, so
// that one name is spelled one way.
std::optional<QString> FormeEcriteVedette(SorteVedette sorte, const QString& valeur);

}  // namespace core
