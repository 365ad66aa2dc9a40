/*
 * Turns a generated document into one UNIMARC record in ISO 2709 layout. NoticeUnimarc builds each
 * field's content from subfields made by sf, and sf converts the text through iso5426. iso5426
 * looks up whole characters in special, and after canonical decomposition it looks up combining
 * marks in diacritique. The fields are then laid out as a 24-byte leader, a directory of 12-byte
 * entries and the field data.
 */
#include "iso2709_writer.h"

#include <utility>
#include <vector>


namespace benchsupport {
namespace {

// The ISO 5426 code of a letter or sign the set holds whole, 0 when it has none.
char special(char16_t c) {
  static const std::pair<char16_t, unsigned char> kSpeciaux[] = {
      {0x00C6, 0xE1}, {0x0110, 0xE2}, {0x0132, 0xE6}, {0x0141, 0xE8}, {0x00D8, 0xE9}, {0x0152, 0xEA},
      {0x00DE, 0xEC}, {0x00E6, 0xF1}, {0x0111, 0xF2}, {0x00F0, 0xF3}, {0x0131, 0xF5}, {0x0133, 0xF6},
      {0x0142, 0xF8}, {0x00F8, 0xF9}, {0x0153, 0xFA}, {0x00DF, 0xFB}, {0x00FE, 0xFC}, {0x00A3, 0xA3},
      {0x00AB, 0xAB}, {0x00BB, 0xBB}, {0x00A7, 0xA7}, {0x00B7, 0xB7}, {0x2019, 0xB9}, {0x00BF, 0xBF}};
  for (const auto& [u, code] : kSpeciaux)
    if (u == c) return char(code);
  return 0;
}

// The ISO 5426 code of a combining mark, 0 when the set has none.
char diacritique(char16_t m) {
  static const std::pair<char16_t, unsigned char> kMarques[] = {
      {0x0309, 0xC0}, {0x0300, 0xC1}, {0x0301, 0xC2}, {0x0302, 0xC3}, {0x0303, 0xC4}, {0x0304, 0xC5},
      {0x0306, 0xC6}, {0x0307, 0xC7}, {0x0308, 0xC8}, {0x030A, 0xCA}, {0x030B, 0xCD}, {0x030C, 0xCF},
      {0x0327, 0xD0}, {0x0328, 0xD3}, {0x0323, 0xD6}};
  for (const auto& [u, code] : kMarques)
    if (u == m) return char(code);
  return 0;
}

// Text in ISO 5426: an accented letter as its diacritics before its base letter, the special
// letters by their own codes; a character the set cannot write as "?".
QByteArray iso5426(const QString& s) {
  QByteArray r;
  for (QChar c : s) {
    if (c.unicode() < 0x80) {
      r += char(c.unicode());
      continue;
    }
    if (const char code = special(c.unicode())) {
      r += code;
      continue;
    }
    // A character outside ASCII and the special table is decomposed (NFD) into a base letter
    // followed by its combining marks; the marks' codes are written first, then the base letter.
    const QString d = QString(c).normalized(QString::NormalizationForm_D);
    QByteArray marques;
    // A character that does not decompose (size 1) is never written as a letter. The loop stops at
    // the first mark the set lacks, which leaves ecrit false.
    bool ecrit = d.size() > 1;
    for (qsizetype i = 1; i < d.size() && ecrit; ++i) {
      const char m = diacritique(d[i].unicode());
      ecrit = m != 0;
      marques += m;
    }
    const char16_t base = d[0].unicode();
    // The base must itself be ASCII or a special letter; otherwise lettre is 0 and the whole
    // character becomes "?".
    const char lettre = base < 0x80 ? char(base) : special(base);
    r += ecrit && lettre ? marques + lettre : QByteArray("?");
  }
  return r;
}

// A subfield: the ISO 2709 subfield delimiter, the one-letter code, then the value in ISO 5426.
QByteArray sf(char code, const QString& valeur) { return QByteArray(1, '\x1F') + code + iso5426(valeur); }

}  // namespace

QByteArray NoticeUnimarc(const DocumentSynthetique& d) {
  std::vector<std::pair<QByteArray, QByteArray>> champs;
  // Each field's content starts with its two indicator characters; subfield d is added only when
  // the document has a price.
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
  // Reads the first nbAuteurs entries of auteurs, which must hold at least that many. The first
  // author goes to 700 and the others to 701. A name is split at its first ", ", so "Dupont, Jean"
  // gives $a Dupont $b Jean.
  for (int i = 0; i < d.nbAuteurs; ++i) {
    const QString& a = d.auteurs[std::size_t(i)];
    const qsizetype virgule = a.indexOf(QLatin1String(", "));
    QByteArray champ = " 1" + sf('a', virgule < 0 ? a : a.left(virgule));
    if (virgule >= 0) champ += sf('b', a.mid(virgule + 2));
    champs.push_back({i == 0 ? "700" : "701", champ});
  }

  QByteArray repertoire, donnees;
  for (const auto& [tag, contenu] : champs) {
    // Each field ends with the field terminator, which is counted in its length. A directory entry
    // is the tag, the length on 4 digits and the start offset in the data on 5, e.g. a 30-byte
    // first field 200 gives 200003000000.
    const QByteArray champ = contenu + '\x1E';
    repertoire += tag + QByteArray::number(champ.size()).rightJustified(4, '0') +
                  QByteArray::number(donnees.size()).rightJustified(5, '0');
    donnees += champ;
  }
  repertoire += '\x1E';
  // Data begin after the 24-byte leader (5 + 7 + 5 + 7 characters) and the directory with its
  // terminator. The record length adds the data and the final record terminator.
  const int base = 24 + int(repertoire.size());
  const int longueur = base + int(donnees.size()) + 1;
  return QByteArray::number(longueur).rightJustified(5, '0') + "nam0 22" +
         QByteArray::number(base).rightJustified(5, '0') + "   450 " + repertoire + donnees + '\x1D';
}

}  // namespace benchsupport
