#include "iso2709_writer.h"

#include <utility>
#include <vector>

#include "platform/files/cp1252.h"

namespace benchsupport {
namespace {

QByteArray iso5426(const QString& s) {
  QByteArray r;
  for (QChar c : s) {
    const auto accent = [&r](char diacritique, char lettre) {
      r += diacritique;
      r += lettre;
    };
    switch (c.unicode()) {
      case 0xE0: accent(char(193), 'a'); break;
      case 0xE8: accent(char(193), 'e'); break;
      case 0xF9: accent(char(193), 'u'); break;
      case 0xE9: accent(char(194), 'e'); break;
      case 0xE7: accent(char(208), 'c'); break;
      case 0xE2: accent(char(195), 'a'); break;
      case 0xEA: accent(char(195), 'e'); break;
      case 0xEE: accent(char(195), 'i'); break;
      case 0xF4: accent(char(195), 'o'); break;
      case 0xFB: accent(char(195), 'u'); break;
      case 0xEB: accent(char(200), 'e'); break;
      case 0xEF: accent(char(200), 'i'); break;
      case 0xFC: accent(char(200), 'u'); break;
      case 0xF1: accent(char(196), 'n'); break;
      default: r += platform::files::toCp1252(QStringView(&c, 1)); break;
    }
  }
  return r;
}

QByteArray sf(char code, const QString& valeur) { return QByteArray(1, '\x1F') + code + iso5426(valeur); }

}  // namespace

QByteArray NoticeUnimarc(const DocumentSynthetique& d) {
  std::vector<std::pair<QByteArray, QByteArray>> champs;
  if (!d.isbn.isEmpty()) champs.push_back({"010", "  " + sf('a', d.isbn) + (d.prix.isEmpty() ? QByteArray() : sf('d', d.prix))});
  QByteArray titre = "1 " + sf('a', d.titre);
  if (!d.stitre1.isEmpty()) titre += sf('e', d.stitre1);
  if (!d.stitre2.isEmpty()) titre += sf('e', d.stitre2);
  champs.push_back({"200", titre});
  champs.push_back({"210", "  " + sf('a', d.lieu) + sf('c', d.editeur) + sf('d', d.annee)});
  if (!d.pages.isEmpty()) champs.push_back({"215", "  " + sf('a', d.pages + QStringLiteral(" p."))});
  if (!d.collection.isEmpty()) champs.push_back({"225", "2 " + sf('a', d.collection) + sf('v', d.numcollec)});
  for (const QString& m : d.matieres) champs.push_back({"606", "  " + sf('a', m)});
  if (!d.dewey.isEmpty()) champs.push_back({"676", "  " + sf('a', d.dewey)});
  for (int i = 0; i < d.nbAuteurs; ++i) {
    const QString& a = d.auteurs[std::size_t(i)];
    const qsizetype virgule = a.indexOf(QLatin1String(", "));
    QByteArray champ = " 1" + sf('a', virgule < 0 ? a : a.left(virgule));
    if (virgule >= 0) champ += sf('b', a.mid(virgule + 2));
    champs.push_back({i == 0 ? "700" : "701", champ});
  }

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
  return QByteArray::number(longueur).rightJustified(5, '0') + "nam0 22" +
         QByteArray::number(base).rightJustified(5, '0') + "   450 " + repertoire + donnees + '\x1D';
}

}  // namespace benchsupport
