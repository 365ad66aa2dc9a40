#pragma once
// Hand-made ISO 2709 records for the UNIMARC tests and the seed corpus.

#include <QByteArray>
#include <utility>
#include <vector>

namespace testiso {

// "\x1F" + code + value.
inline QByteArray sf(char code, const QByteArray& valeur) { return QByteArray(1, '\x1F') + code + valeur; }

// Field 100 with its $a; `jeu` gives the character sets at positions 26-29 ("01" basic Latin,
// "0103" with ISO 5426, "50" Unicode), or nothing for a record that declares none.
inline QByteArray champ100(const QByteArray& jeu) { return "  " + sf('a', "20240115d2023    u  y0frey" + jeu + "      ba"); }

// A record: leader, directory, fields each closed by 30, and the terminator 29.
inline QByteArray notice(const std::vector<std::pair<QByteArray, QByteArray>>& champs) {
  QByteArray repertoire, donnees;
  for (const auto& [tag, contenu] : champs) {
    const QByteArray champ = contenu + '\x1E';
    repertoire += tag + QByteArray::number(champ.size()).rightJustified(4, '0') +
                  QByteArray::number(donnees.size()).rightJustified(5, '0');
    donnees += champ;
  }
  repertoire += '\x1E';
  const int base = 24 + int(repertoire.size());
  const int longueur = base + int(donnees.size()) + 1;
  const QByteArray chef = QByteArray::number(longueur).rightJustified(5, '0') + "nam0 22" +
                          QByteArray::number(base).rightJustified(5, '0') + "   450 ";
  return chef + repertoire + donnees + '\x1D';
}

}  // namespace testiso
