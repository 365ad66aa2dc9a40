#include "exchange/unimarc.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>

#include "core/text.h"
#include "platform/files/cp1252.h"

namespace exchange {
namespace {

using platform::files::fromCp1252;

bool chiffre(char c) { return c >= '0' && c <= '9'; }

bool chiffres(QByteArrayView b) {
  for (char c : b)
    if (!chiffre(c)) return false;
  return true;
}

int nombre(QByteArrayView b) {
  int n = 0;
  for (char c : b) n = n * 10 + (c - '0');
  return n;
}

// ISO 5426, the right half: the non-spacing diacritics of 0xC0-0xDF as combining marks (0
// where the set has none), and the spacing signs and special letters of 0xA0-0xFF (0 for the
// codes the set leaves unused; 0xA0, outside the 94 characters, read as a no-break space).
constexpr char16_t kMarques[32] = {
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,  // hook, grave, acute, ^, ~, macron, breve, dot
    0x0308, 0x0308, 0x030A, 0x0315, 0x0312, 0x030B, 0x031B, 0x030C,  // diaeresis, umlaut, ring, commas, ", horn, caron
    0x0327, 0x031C, 0x0326, 0x0328, 0x0325, 0x032E, 0x0323, 0x0324,  // cedilla, hooks, ogonek; below: ring, breve, dots
    0x0332, 0x0333, 0x0329, 0x032D, 0,      0xFE20, 0xFE21, 0xFE23,  // underlines, line, ^ below, ligature halves
};
constexpr char16_t kSignes[96] = {
    0x00A0, 0x00A1, 0x201E, 0x00A3, 0x0024, 0x00A5, 0x2020, 0x00A7,  // A0
    0x2032, 0x2018, 0x201C, 0x00AB, 0x266D, 0x00A9, 0x2117, 0x00AE,  // A8
    0x02BB, 0x02BC, 0x201A, 0,      0,      0,      0x2021, 0x00B7,  // B0
    0x2033, 0x2019, 0x201D, 0x00BB, 0x266F, 0x02B9, 0x02BA, 0x00BF,  // B8
    0,      0,      0,      0,      0,      0,      0,      0,       // C0: the diacritics
    0,      0,      0,      0,      0,      0,      0,      0,       // C8
    0,      0,      0,      0,      0,      0,      0,      0,       // D0
    0,      0,      0,      0,      0,      0,      0,      0,       // D8
    0,      0x00C6, 0x0110, 0,      0,      0,      0x0132, 0,       // E0: Æ Đ Ĳ
    0x0141, 0x00D8, 0x0152, 0,      0x00DE, 0,      0,      0,       // E8: Ł Ø Œ Þ
    0,      0x00E6, 0x0111, 0x00F0, 0,      0x0131, 0x0133, 0,       // F0: æ đ ð ı ĳ
    0x0142, 0x00F8, 0x0153, 0x00DF, 0x00FE, 0,      0,      0,       // F8: ł ø œ ß þ
};

}  // namespace

bool OctetHorsIso5426(unsigned char u) {
  if (u >= 0x80 && u < 0xA0) return u != 0x88 && u != 0x89;
  if (u >= 0xC0 && u < 0xE0) return kMarques[u - 0xC0] == 0;
  return u > 0xA0 && kSignes[u - 0xA0] == 0;
}

namespace {

// The composed letter of an ASCII letter and one mark, 0 where Unicode has none: worked out
// once, so the common accented letters never go through normalisation.
char16_t composeeAscii(char16_t lettre, int marque) {
  static const auto table = [] {
    std::array<std::array<char16_t, 128>, 32> t{};
    for (int m = 0; m < 32; ++m) {
      if (kMarques[m] == 0) continue;
      for (char16_t c = 'A'; c <= 'z'; ++c) {
        if (!QChar::isLetter(c)) continue;
        const QString nfc = (QString(QChar(c)) + QChar(kMarques[m])).normalized(QString::NormalizationForm_C);
        if (nfc.size() == 1) t[std::size_t(m)][c] = nfc[0].unicode();
      }
    }
    return t;
  }();
  return table[std::size_t(marque)][lettre];
}

// The letter `c` with the marks written before it, composed (NFC): one character where Unicode
// has the letter, the letter and its combining marks where it has not.
QString lettreMarquee(char16_t c, const int* marques, int n) {
  if (const char16_t k = n == 1 && c < 0x80 ? composeeAscii(c, marques[0]) : 0; k != 0) return QString(QChar(k));
  QString lettre(QChar{c});
  for (int i = 0; i < n; ++i) lettre += QChar(kMarques[marques[i]]);
  return lettre.normalized(QString::NormalizationForm_C);
}

// The character of an ISO 5426 byte outside the marks; 0 for the codes the reading drops.
char16_t signeIso5426(unsigned char u) {
  if (u < 0x80) return u;
  if (u < 0xA0 || (u >= 0xC0 && u < 0xE0)) return 0;
  return kSignes[u - 0xA0];
}

bool nonTrie(unsigned char u) { return u == 0x88 || u == 0x89; }

// ISO 5426 bytes as text, not yet cleaned; `sansCrochets` drops "[" and "]". A byte the
// reading drops (a bracket, a C1 byte, an unused code) stands between nothing: the marks
// before it wait for the letter after it.
QString lireIso5426(QByteArrayView b, bool sansCrochets) {
  QString r;
  r.reserve(b.size());
  int marques[4];
  int n = 0;  // pending marks, in the order written; a fifth one is not kept
  for (char octet : b) {
    const auto u = static_cast<unsigned char>(octet);
    if (u >= 0x80 && u < 0xA0) continue;
    if (sansCrochets && (u == '[' || u == ']')) continue;
    if (u >= 0xC0 && u < 0xE0) {
      if (kMarques[u - 0xC0] != 0 && n < 4) marques[n++] = u - 0xC0;
      continue;
    }
    const char16_t c = signeIso5426(u);
    if (c == 0 && u != 0) continue;  // unused; a NUL goes on, to be read as a blank
    if (n == 0 || !QChar::isLetter(c)) r += QChar(c);  // a mark before anything but a letter is dropped
    else r += lettreMarquee(c, marques, n);
    n = 0;
  }
  return r;
}

// ---- Telling ISO 5426 from ISO 8859-1 / Windows-1252 in a record that declares neither.
// The two sets give different letters to the same bytes: ISO 8859-1's é è ê â are ISO 5426's
// Ø Ł Œ Đ, its ù û ü are ø ß þ, its capitals are ISO 5426's marks. Each reading is judged as a
// cataloguer reads a title: where one reading is no text anyone writes and the other is
// ordinary letters, the record is in the other set.

struct Vraisemblance {
  bool rupture5426 = false;   // read as ISO 5426, something no ISO 5426 text writes
  bool insolite1252 = false;  // read as Windows-1252, something no text writes
};

// A digit after the blanks that follow position `i`.
bool chiffreApres(QByteArrayView s, qsizetype i) {
  for (++i; i < s.size() && s[i] == ' '; ++i) {}
  return i < s.size() && chiffre(s[i]);
}

// The base letter, small, of a letter (ä a, Ø ø); 0 for no letter.
char16_t base(QChar c) {
  if (!c.isLetter()) return 0;
  if (c.unicode() < 0x80) return c.toLower().unicode();
  return QString(c).normalized(QString::NormalizationForm_D)[0].toLower().unicode();
}

// A vowel, accented or not; `y` counts where asked.
bool voyelle(QChar c, bool avecY) {
  const char16_t b = base(c);
  return b == u'a' || b == u'e' || b == u'i' || b == u'o' || b == u'u' || (avecY && b == u'y');
}

// The letter the ISO 5426 reading gives after position `i`, its marks aside (a composed letter
// has its base letter's case).
QChar suivantIso5426(QByteArrayView s, qsizetype i) {
  for (++i; i < s.size(); ++i) {
    const auto u = static_cast<unsigned char>(s[i]);
    if (!nonTrie(u) && (u < 0xC0 || u >= 0xE0)) return QChar(signeIso5426(u));
  }
  return {};
}

// Whether a special letter of ISO 5426 stands where no word of the languages that use it puts
// it, `avant2` and `avant` being the two characters before it and `apres` the one after.
bool specialeDeplacee(QChar c, QChar avant2, QChar avant, QChar apres) {
  // Ø Đ Œ Ł Æ Þ Ĳ begin a word, or stand among capitals.
  if (c.isUpper()) return avant.isLower() || (avant.isLetter() && apres.isLower());
  if (c == u'ß') {
    // After a vowel or a German diphthong (ai ei au eu äu ie), never after other vowel pairs.
    if (!voyelle(avant, true)) return true;
    if (!voyelle(avant2, true)) return false;
    const char16_t a = base(avant2), b = base(avant);
    return !((b == u'i' && (a == u'a' || a == u'e')) || (b == u'u' && (a == u'a' || a == u'e')) || (a == u'i' && b == u'e'));
  }
  if (c == u'ø' || c == u'œ' || c == u'æ') return voyelle(avant, false);
  // ð and þ never follow a capital: Icelandic writes Ð and Þ among capitals, and no word begins
  // with ð; þ comes before a vowel, or before r, v, j where no consonant comes before it.
  if ((c == u'ð' || c == u'þ') && avant.isUpper()) return true;
  if (c == u'þ' && apres.isLetter() && !voyelle(apres, true)) {
    const char16_t b = base(apres);
    return (b != u'r' && b != u'v' && b != u'j') || (avant.isLetter() && !voyelle(avant, true));
  }
  return false;
}

// Whether a marked letter is one the Latin-script languages of library records write: those of
// Latin-1 and Latin Extended-A, the vowels of pinyin with their caron, and the letters with marks
// below or several marks (transliterations, Vietnamese). Marks that make another letter (ǵ, ȧ)
// are ISO 8859-1 capitals read as marks: "Âge", "Ça".
bool lettreDesCatalogues(char16_t c) {
  return (c >= 0x00C0 && c <= 0x017F && c != 0x00D7 && c != 0x00F7) || (c >= 0x01CD && c <= 0x01DC) ||
         (c >= 0x1E00 && c <= 0x1EFF);
}

// One value (no field or subfield mark in it) read as ISO 5426. A mark must stand before a
// letter it goes on (the umlaut on a, o, u only); the special letters stand where words put
// them (specialeDeplacee); ʻ and ʼ (the transliterated ayn and alif) stand beside letters,
// never beside a number, where ISO 8859-1 has its ° and ±.
void jugerIso5426(QByteArrayView s, Vraisemblance& v) {
  QChar avant2, avant;  // the last two characters read
  const auto lire = [&](QChar c) {
    avant2 = avant;
    avant = c;
  };
  for (qsizetype i = 0; i < s.size() && !v.rupture5426; ++i) {
    const auto u = static_cast<unsigned char>(s[i]);
    if (nonTrie(u)) continue;
    if (u >= 0xC0 && u < 0xE0) {
      int marques[4];
      int n = 0;
      bool trema = false;  // the umlaut, 0xC9
      qsizetype j = i;
      for (; j < s.size(); ++j) {
        const auto m = static_cast<unsigned char>(s[j]);
        if (nonTrie(m)) continue;
        if (m < 0xC0 || m >= 0xE0) break;
        trema = trema || m == 0xC9;
        if (kMarques[m - 0xC0] != 0 && n < 4) marques[n++] = m - 0xC0;
      }
      const char16_t c = j < s.size() ? signeIso5426(static_cast<unsigned char>(s[j])) : 0;
      const QString lettre = QChar::isLetter(c) ? lettreMarquee(c, marques, n) : QString();
      const char16_t marquee = lettre.size() == 1 ? lettre[0].unicode() : 0;  // 0: no one letter
      const char16_t b = trema ? base(QChar(c)) : 0;
      if ((trema && b != u'a' && b != u'o' && b != u'u') || !lettreDesCatalogues(marquee)) v.rupture5426 = true;
      else lire(QChar(marquee));
      i = j;
      continue;
    }
    const QChar c(signeIso5426(u));
    if (u >= 0xE0 && !c.isNull() && specialeDeplacee(c, avant2, avant, suivantIso5426(s, i))) v.rupture5426 = true;
    if ((u == 0xB0 || u == 0xB1) && (avant.isDigit() || chiffreApres(s, i))) v.rupture5426 = true;
    lire(c);
  }
}

// The same value read as Windows-1252: a capital never follows a small letter of its word, a
// small letter never comes before a capital, and the signs of 0xA1-0xBF (¹ ² ª ¨ ´ ...) do
// not stand between two letters, where ISO 5426 has its quotes and apostrophes. « », the soft
// hyphen and the middle dot are the same in both sets, or do stand there.
void jugerWindows1252(QByteArrayView s, Vraisemblance& v) {
  QChar avant;
  for (qsizetype i = 0; i < s.size() && !v.insolite1252; ++i) {
    const auto u = static_cast<unsigned char>(s[i]);
    if (nonTrie(u)) continue;
    const QChar c = platform::files::cp1252Char(u);
    qsizetype j = i + 1;
    while (j < s.size() && nonTrie(static_cast<unsigned char>(s[j]))) ++j;
    const QChar apres = j < s.size() ? platform::files::cp1252Char(static_cast<unsigned char>(s[j])) : QChar();
    if (u >= 0xC0 && u != 0xD7 && u != 0xF7) {
      if ((c.isUpper() && avant.isLower()) || (c.isLower() && apres.isUpper())) v.insolite1252 = true;
    } else if (((u > 0xA0 && u < 0xC0) || u == 0xD7 || u == 0xF7) && u != 0xAB && u != 0xBB && u != 0xAD &&
               u != 0xB7 && avant.isLetter() && apres.isLetter()) {
      v.insolite1252 = true;
    }
    avant = c;
  }
}

// Each value of a field judged on its own: a subfield's code is no letter of its text. Once the
// Windows-1252 reading breaks a rule the record is ISO 5426 whatever else it holds: judging stops.
void jugerChamp(QByteArrayView f, Vraisemblance& v) {
  qsizetype debut = 0;
  for (qsizetype i = 0; i <= f.size() && !v.insolite1252; ++i) {
    if (i < f.size() && f[i] != kSousChamp && f[i] != kFinChamp) continue;
    const QByteArrayView valeur = f.sliced(debut, i - debut);
    jugerIso5426(valeur, v);
    jugerWindows1252(valeur, v);
    if (i + 1 < f.size() && f[i] == kSousChamp) ++i;  // the code
    debut = i + 1;
  }
}

// Whether a byte reads as different characters in the two sets.
bool lectureDiffere(unsigned char u) {
  if (u < 0xA0) return false;
  if (u < 0xE0 && u >= 0xC0) return true;
  return kSignes[u - 0xA0] != platform::files::cp1252Char(u).unicode();
}

// Windows-1252 bytes of a record mislabelled as Unicode, not yet cleaned; the non-sorting marks
// 0x88 and 0x89 carried over from ISO 5426 are dropped, and "[", "]" with `sansCrochets`.
QString lireWindows1252(QByteArrayView b, bool sansCrochets) {
  QByteArray t;
  t.reserve(b.size());
  for (char c : b)
    if (c != '\x88' && c != '\x89' && !(sansCrochets && (c == '[' || c == ']'))) t += c;
  return fromCp1252(t);
}

// Subfield `code` of a field, searched from `depuis`: its value up to the next field or
// subfield mark, and the position after its code (-1 when not found).
struct SousChamp {
  QByteArray valeur;
  qsizetype apres = -1;
  bool trouve() const { return apres >= 0; }
};

SousChamp sousChamp(QByteArrayView champ, char code, qsizetype depuis = 0) {
  for (qsizetype i = std::max<qsizetype>(depuis, 0); i + 1 < champ.size(); ++i) {
    if (champ[i] != kSousChamp || champ[i + 1] != code) continue;
    qsizetype j = i + 2;
    while (j < champ.size() && champ[j] != kFinChamp && champ[j] != kSousChamp) ++j;
    return {champ.sliced(i + 2, j - i - 2).toByteArray(), i + 2};
  }
  return {};
}

char role(const SousChamp& s4) {
  if (!s4.trouve()) return 'A';
  const QByteArray t = s4.valeur.trimmed();
  if (t.isEmpty() || !chiffres(t) || t.size() > 6) return 'A';
  switch (nombre(t)) {
    case 730: return 'T';
    case 440: return 'I';
    case 80: return 'P';
    case 300: return 'D';
    case 340: return 'E';
    case 710: return 'R';
    case 10: return 'B';
    case 210: return 'W';
    default: return 'A';
  }
}

bool parmi(int tag, std::initializer_list<int> tags) {
  for (int t : tags)
    if (t == tag) return true;
  return false;
}

void champ200(QByteArrayView f, NoticeUnimarc& n) {
  auto& t = n.titres;
  const SousChamp a1 = sousChamp(f, 'a');
  // The first title keeps every character: the non-sorting marks go in the conversion.
  t[1] = a1.valeur;
  n.sansTitre = !a1.trouve() || core::isBlank(ConvertirValeurUnimarc(n.jeu, a1.valeur));
  if (a1.trouve()) t[2] = sousChamp(f, 'a', a1.apres).valeur;
  t[4] = sousChamp(f, 'd').valeur;
  const SousChamp e1 = sousChamp(f, 'e');
  if (e1.trouve()) {
    (t[4].isEmpty() ? t[4] : t[2]) = e1.valeur;
    const SousChamp e2 = sousChamp(f, 'e', e1.apres);
    if (e2.trouve()) (t[2].isEmpty() ? t[2] : t[3]) = e2.valeur;
  }
  const SousChamp i = sousChamp(f, 'i');
  if (i.trouve()) t[1] += ", " + i.valeur;
}

EtatNotice champ6xx(QByteArrayView f, NoticeUnimarc& n) {
  const SousChamp a = sousChamp(f, 'a');
  QByteArray* sujet = nullptr;
  if (a.trouve()) {
    if (int(n.matieres.size()) >= kMaxMatieres) return EtatNotice::TropMatieres;
    n.matieres.push_back(a.valeur);
    sujet = &n.matieres.back();
  } else if (!n.matieres.empty()) {
    sujet = &n.matieres.back();
  }
  if (!sujet) return EtatNotice::Lue;
  const SousChamp x1 = sousChamp(f, 'x');
  if (x1.trouve()) {
    *sujet += " :" + x1.valeur;
    const SousChamp x2 = sousChamp(f, 'x', x1.apres);
    if (x2.trouve()) *sujet += " :" + x2.valeur;
  }
  for (char c : {'y', 'z'}) {
    const SousChamp s = sousChamp(f, c);
    if (s.trouve()) *sujet += " :" + s.valeur;
  }
  return EtatNotice::Lue;
}

EtatNotice champ7xx(QByteArrayView f, NoticeUnimarc& n) {
  const SousChamp a = sousChamp(f, 'a');
  if (!a.trouve()) return EtatNotice::Lue;
  if (int(n.auteurs.size()) >= kMaxAuteurs) return EtatNotice::TropAuteurs;
  QByteArray vedette = a.valeur;
  const SousChamp b = sousChamp(f, 'b');
  if (b.trouve()) vedette += ", " + b.valeur;
  n.auteurs.push_back(QByteArray(1, role(sousChamp(f, '4'))) + '/' + vedette);
  return EtatNotice::Lue;
}

// UTF-8 bytes without the pieces of a character cut at either end: continuation bytes at the
// start, a sequence shorter than its first byte announces at the end.
QByteArrayView sansCoupure(QByteArrayView b) {
  const auto suite = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  qsizetype debut = 0;
  while (debut < b.size() && debut < 3 && suite(b[debut])) ++debut;
  b = b.sliced(debut);
  // The last byte that starts a sequence, among the last four.
  qsizetype i = b.size() - 1;
  while (i >= 0 && i >= b.size() - 4 && suite(b[i])) --i;
  if (i >= 0 && i >= b.size() - 4) {
    const auto c = static_cast<unsigned char>(b[i]);
    const qsizetype longueur = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (b.size() - i < longueur) b = b.first(i);
  }
  return b;
}

// UTF-8 bytes as text, a character cut at either end left out; bytes that are no UTF-8 even so
// are read as Windows-1252, so no U+FFFD is ever made.
QString depuisUtf8(QByteArrayView b) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString r = utf8(sansCoupure(b));
  return utf8.hasError() ? lireWindows1252(b, false) : r;
}

bool estUtf8(QByteArrayView b) {
  bool multiOctets = false;
  return Utf8Valide(b, multiOctets);
}

// Field 100 $a, positions 26-27: the record's character set, "50" for Unicode.
bool champ100Unicode(QByteArrayView champ100) {
  const QByteArray a = sousChamp(champ100, 'a').valeur;
  return a.size() >= 28 && a.mid(26, 2) == "50";
}

// Field 100 $a, positions 26-29: the record's two sets, "03" for ISO 5426 ("0103" with basic Latin).
bool champ100Iso5426(QByteArrayView champ100) {
  const QByteArray a = sousChamp(champ100, 'a').valeur;
  return (a.size() >= 28 && a.mid(26, 2) == "03") || (a.size() >= 30 && a.mid(28, 2) == "03");
}

}  // namespace

EtatNotice AnalyserNoticeUnimarc(QByteArrayView t, NoticeUnimarc& n) {
  n = NoticeUnimarc{};
  constexpr qsizetype kDebut = 24;
  struct Entree {
    int tag, longueur, debut;
  };
  std::vector<Entree> entrees;
  qsizetype p = kDebut;
  for (;;) {
    if (p >= t.size()) return EtatNotice::RepertoireInvalide;
    if (t[p] == kFinChamp) break;
    if (p + 12 > t.size()) return EtatNotice::RepertoireInvalide;
    const QByteArrayView e = t.sliced(p, 12);
    if (!chiffres(e)) return EtatNotice::RepertoireInvalide;
    if (int(entrees.size()) >= kMaxEntrees) return EtatNotice::TropEntrees;
    entrees.push_back({nombre(e.first(3)), nombre(e.sliced(3, 4)), nombre(e.sliced(7, 5))});
    p += 12;
  }
  const qsizetype base = p + 1;
  for (const Entree& e : entrees)
    if (base + e.debut + e.longueur > t.size()) return EtatNotice::RepertoireInvalide;

  // A field ends at its terminator. Where its directory length stops short of it, the field
  // is read on to it, but never past the start of the field that follows nor the record's end.
  std::vector<QByteArrayView> champs;
  champs.reserve(entrees.size());
  for (const Entree& e : entrees) {
    const qsizetype debut = base + e.debut;
    qsizetype fin = debut + e.longueur;
    if (fin == debut || t[fin - 1] != kFinChamp) {
      qsizetype limite = t.size();
      for (const Entree& autre : entrees)
        if (base + autre.debut > debut) limite = std::min(limite, base + autre.debut);
      qsizetype terminateur = fin;
      while (terminateur < limite && t[terminateur] != kFinChamp) ++terminateur;
      const qsizetype etendue = terminateur < limite ? terminateur + 1 : limite;
      if (etendue > fin) {
        fin = etendue;
        n.champsRepares.push_back(e.tag);
      }
    }
    champs.push_back(t.sliced(debut, fin - debut));
  }

  // The character set is known before any field is read: whether the record has a title
  // depends on it. A declared set is kept (UTF-8 aside, which no ISO 5426 text can be); a byte
  // it leaves unassigned is counted, and left out. A record that declares no set and holds a
  // byte ISO 5426 cannot hold was written in another set: ISO 8859-1 or Windows-1252, read whole
  // as Windows-1252, since read as ISO 5426 its é would be Ø and its à, ç and ’ gone. Else its
  // letters are read both ways (see jugerIso5426).
  bool multiOctets = false;
  const bool utf8 = Utf8Valide(t, multiOctets);
  bool declareIso5426 = false;  // field 100 says ISO 5426 ("03" as one of its two sets)
  for (std::size_t i = 0; i < entrees.size(); ++i) {
    if (entrees[i].tag != 100) continue;
    n.declareUnicode = n.declareUnicode || champ100Unicode(champs[i]);
    declareIso5426 = declareIso5426 || champ100Iso5426(champs[i]);
  }
  const bool declare = n.declareUnicode;
  const QByteArrayView donnees = t.sliced(base);
  const auto horsIso5426 = [](char c) { return OctetHorsIso5426(static_cast<unsigned char>(c)); };
  if (utf8 && (declare || multiOctets)) {
    n.jeu = JeuNotice::Utf8;
  } else if (declare) {
    n.jeu = JeuNotice::Windows1252;
  } else if (declareIso5426) {
    // Only a declared ISO 5426 record is read with bytes the set lacks: an undeclared one is not.
    n.jeu = JeuNotice::Iso5426;
    n.octetsHorsIso5426 = int(std::count_if(donnees.begin(), donnees.end(), horsIso5426));
  } else if (std::any_of(donnees.begin(), donnees.end(), horsIso5426)) {
    n.jeu = JeuNotice::Windows1252;
  } else {
    Vraisemblance v;
    n.jeuSuppose = std::any_of(donnees.begin(), donnees.end(), [](char c) { return lectureDiffere(static_cast<unsigned char>(c)); });
    if (n.jeuSuppose)
      for (const QByteArrayView f : champs) jugerChamp(f, v);
    n.jeu = v.rupture5426 && !v.insolite1252 ? JeuNotice::Windows1252 : JeuNotice::Iso5426;
  }

  for (std::size_t i = 0; i < entrees.size(); ++i) {
    const Entree& e = entrees[i];
    const QByteArrayView f = champs[i];
    EtatNotice etat = EtatNotice::Lue;
    switch (e.tag) {
      case 10:
        n.isbn = sousChamp(f, 'a').valeur;
        n.prix = sousChamp(f, 'd').valeur;
        break;
      case 200: champ200(f, n); break;
      case 205: n.edition = sousChamp(f, 'a').valeur; break;
      case 210:
        n.lieu = sousChamp(f, 'a').valeur;
        n.editeur = sousChamp(f, 'c').valeur;
        n.date = sousChamp(f, 'd').valeur;
        break;
      case 215: {
        const SousChamp a = sousChamp(f, 'a');
        n.importance = a.trouve() ? a.valeur : sousChamp(f, 'b').valeur;
        n.dimensions = sousChamp(f, 'd').valeur;
        break;
      }
      case 225:
        n.collection = sousChamp(f, 'a').valeur;
        n.numcollec = sousChamp(f, 'v').valeur;
        break;
      case 300:
      case 320: n.note = sousChamp(f, 'a').valeur; break;
      case 454: n.titreTraduit = sousChamp(f, 't').valeur; break;
      case 676: n.dewey = sousChamp(f, 'a').valeur; break;
      default:
        if (parmi(e.tag, {600, 601, 602, 605, 606, 607, 610})) etat = champ6xx(f, n);
        else if (parmi(e.tag, {700, 701, 702, 710, 711, 712, 720, 721, 722})) etat = champ7xx(f, n);
        break;
    }
    if (etat != EtatNotice::Lue) return etat;
  }
  // A record declared Unicode whose bytes that are no UTF-8 lie only in fields it does not keep
  // is read as UTF-8 whole.
  if (n.jeu == JeuNotice::Windows1252 && declare) {
    bool gardesUtf8 = true;
    const auto verifier = [&](const QByteArray& v) { gardesUtf8 = gardesUtf8 && estUtf8(v); };
    for (const QByteArray& v : n.titres) verifier(v);
    for (const QByteArray& v : n.auteurs) verifier(v);
    for (const QByteArray& v : n.matieres) verifier(v);
    for (const QByteArray* v : {&n.isbn, &n.prix, &n.edition, &n.lieu, &n.editeur, &n.date, &n.importance,
                                &n.dimensions, &n.collection, &n.numcollec, &n.dewey})
      verifier(*v);
    if (gardesUtf8) n.jeu = JeuNotice::Utf8;
  }
  return EtatNotice::Lue;
}

QString ConvertirIso5426(QByteArrayView b) { return core::TexteImporte(lireIso5426(b, true)); }

bool Utf8Valide(QByteArrayView b, bool& multiOctets) {
  // Qt's decoder refuses overlong forms, surrogates and values past U+10FFFF.
  multiOctets = false;
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decode = utf8(b);
  if (utf8.hasError()) return false;
  multiOctets = std::any_of(b.begin(), b.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  return true;
}

QString ConvertirUtf8Unimarc(QByteArrayView b) {
  // The non-sorting marks are controls, and go with the others; an invisible character goes
  // before the accents are joined, so it never keeps one from its letter.
  QString r = core::TexteImporte(depuisUtf8(b)).normalized(QString::NormalizationForm_C);
  r.removeIf([](QChar c) { return c == u'[' || c == u']'; });
  return r;
}

QString ConvertirWindows1252Unimarc(QByteArrayView b) { return core::TexteImporte(lireWindows1252(b, true)); }

QString ConvertirValeurUnimarc(JeuNotice jeu, QByteArrayView b) {
  switch (jeu) {
    case JeuNotice::Iso5426: return ConvertirIso5426(b);
    case JeuNotice::Utf8: return ConvertirUtf8Unimarc(b);
    case JeuNotice::Windows1252: return estUtf8(b) ? ConvertirUtf8Unimarc(b) : ConvertirWindows1252Unimarc(b);
  }
  return {};
}

namespace {
// A value the conversion does not touch: the record's character set read, the text cleaned as
// every imported text is, brackets kept.
QString texte(JeuNotice jeu, QByteArrayView b) {
  switch (jeu) {
    case JeuNotice::Iso5426: return core::TexteImporte(lireIso5426(b, false));
    case JeuNotice::Utf8: return core::TexteImporte(depuisUtf8(b));
    case JeuNotice::Windows1252:
      return core::TexteImporte(estUtf8(b) ? QString::fromUtf8(b) : lireWindows1252(b, false));
  }
  return {};
}
}  // namespace

ChampsEchange ConvertirUnimarcFiche(const NoticeUnimarc& n, bool francais, const QDateTime& aujourdhui) {
  ChampsEchange c;
  const JeuNotice jeu = n.jeu;
  // A whole field converted, then cut to its first `premiers` characters: a letter and its
  // accent are one character, whatever the bytes that wrote them.
  const auto conv = [jeu](const QByteArray& b, int premiers = -1) {
    const QString t = ConvertirValeurUnimarc(jeu, b);
    return premiers < 0 ? t : core::Left(t, premiers);
  };
  const auto texte = [jeu](const QByteArray& b) { return exchange::texte(jeu, b); };
  c.support = francais ? QStringLiteral("L") : QStringLiteral("B");
  c.Section = QStringLiteral("A");
  c.ISBN = core::Left(texte(n.isbn), 13);
  c.PrixLivre = core::Left(texte(n.prix), 8);
  const QString edition = core::PadMorceaux(texte(n.edition), {1, 1});
  c.Mention = core::RTrim(edition.left(1));
  c.Mention_2 = core::RTrim(edition.mid(1, 1));
  QString pages;
  for (char ch : n.importance)
    if (chiffre(ch)) pages += QLatin1Char(ch);
  pages += QStringLiteral("    ");
  c.NBREPAGES = pages.left(4);
  c.Ext_Nbpage = pages.mid(4, 10);
  const QString dim = texte(n.dimensions);
  const qsizetype posC = dim.indexOf(QLatin1Char('c'));
  c.frmat = core::Left(core::Trim(posC < 0 ? dim : dim.left(posC)), 2);
  // The title in three columns of 60 characters, each starting where the last ended: a
  // diacritic is never parted from its letter at a column's end.
  const QString t1 = core::PadMorceaux(conv(n.titres[1]), {60, 60, 60});
  c.titre = core::RTrim(t1.left(60));
  c.ExtTitre = core::RTrim(t1.mid(60, 60));
  c.Ext2_Titre = core::RTrim(t1.mid(120, 60));
  c.Stitre1 = conv(n.titres[2], 60);
  c.Stitre2 = conv(n.titres[3], 60);
  const QString t4 = conv(n.titres[4], 60);
  if (core::isBlank(c.Stitre1)) c.Stitre1 = t4;
  else if (core::isBlank(c.Stitre2)) c.Stitre2 = t4;
  // An empty slot stays blank, the first one too: a record without an author is filed
  // under no author.
  for (std::size_t i = 0; i < 5 && i < n.auteurs.size(); ++i) {
    const QByteArray& a = n.auteurs[i];
    c.auteurs[i] = conv(a.mid(2), 50);
    c.roles[i] = texte(a.left(1));
  }
  c.lieu = conv(n.lieu, 20);
  const QString date = core::PadMorceaux(conv(n.date, 6), {4, 5});
  c.annee = core::RTrim(date.left(4));
  c.Ext_annee = core::RTrim(date.mid(4, 5));
  c.editeur = conv(n.editeur, 40);
  c.Collection = core::PadMorceaux(conv(n.collection, 70), {30, 29});
  c.numcollec = core::Left(texte(n.numcollec), 10);
  if (!n.matieres.empty()) c.matieres[0] = core::PadMorceaux(conv(n.matieres[0], 70), {30, 40});
  for (std::size_t i = 1; i < 4 && i < n.matieres.size(); ++i) c.matieres[i] = conv(n.matieres[i], 30);
  // Points and blanks are no part of a Dewey number: dropping them keeps every digit.
  QString dewey;
  for (QChar ch : texte(n.dewey))
    if (ch != QLatin1Char('.') && ch != QLatin1Char(' ')) dewey += ch;
  c.Dewey = core::Left(dewey, 9);
  c.DateAcquis = QDateTime(aujourdhui.date(), QTime(0, 0));
  return c;
}

BilanUnimarc LireFichierUnimarc(std::int64_t taille, const LecteurOctets& lire, const ReceveurNotice& recevoir) {
  BilanUnimarc bilan;
  QByteArray reste;             // bytes read and not yet used
  std::int64_t debutReste = 0;  // file position (from 0) of reste's first byte
  std::int64_t prochainBloc = 0;
  std::int64_t index = 0;
  const auto lireBloc = [&]() -> int {  // 1 read, 0 end of file, -1 error
    if (prochainBloc >= taille) return 0;
    QByteArray bloc;
    QString erreur;
    const std::int64_t n = std::min<std::int64_t>(100, taille - prochainBloc);
    if (!lire(prochainBloc, n, 100, bloc, erreur) || bloc.isEmpty()) {
      bilan.erreur = erreur;
      return -1;
    }
    prochainBloc += bloc.size();
    reste += bloc;
    return 1;
  };

  // A byte-order mark before the first record, as UTF-8 editors write one, is no part of it.
  if (const int r = lireBloc(); r < 0) {
    bilan.arret = ArretUnimarc::ErreurLecture;
    bilan.octet = 1;
    return bilan;
  }
  if (reste.startsWith("\xEF\xBB\xBF")) {
    reste.remove(0, 3);
    debutReste = 3;
  }

  for (;;) {
    // Line ends and blanks between records are no part of them.
    qsizetype saut = 0;
    for (;;) {
      while (saut < reste.size() && (reste[saut] == '\r' || reste[saut] == '\n' || reste[saut] == ' ')) ++saut;
      if (saut < reste.size()) break;
      const int r = lireBloc();
      if (r < 0) {
        bilan.arret = ArretUnimarc::ErreurLecture;
        bilan.octet = debutReste + saut + 1;
        return bilan;
      }
      if (r == 0) {
        bilan.arret = ArretUnimarc::Fin;
        return bilan;
      }
    }
    reste.remove(0, saut);
    debutReste += saut;
    bilan.enregistrement = index;
    bilan.octet = debutReste + 1;
    if (!chiffre(reste[0])) {
      bilan.arret = ArretUnimarc::NonChiffre;
      return bilan;
    }
    const std::int64_t octet = debutReste + 1;
    // The terminator may already be in the carried bytes. Past the longest record the leader
    // can announce, the bytes read are let go while the terminator is looked for: the record
    // is skipped, and the run goes on after it.
    qsizetype fin = reste.indexOf(kFinNotice);
    bool tropLongue = false;
    while (fin < 0) {
      if (reste.size() >= kMaxNotice) {
        tropLongue = true;
        debutReste += reste.size();
        reste.clear();
      }
      const qsizetype avant = reste.size();
      const int r = lireBloc();
      if (r < 0) {
        bilan.arret = ArretUnimarc::ErreurLecture;
        return bilan;
      }
      if (r == 0) {
        bilan.arret = ArretUnimarc::SansTerminateur;
        return bilan;
      }
      fin = reste.indexOf(kFinNotice, avant);
    }
    tropLongue = tropLongue || fin >= kMaxNotice;  // the terminator counts in the length
    const QByteArray texteNotice = tropLongue ? QByteArray() : reste.left(fin);
    reste.remove(0, fin + 1);
    debutReste += fin + 1;

    NoticeUnimarc notice;
    const EtatNotice etat = tropLongue ? EtatNotice::Lue : AnalyserNoticeUnimarc(texteNotice, notice);
    if (tropLongue) {
      bilan.sautes.push_back({NoticeSautee::Raison::TropLongue, index, octet});
    } else if (etat == EtatNotice::RepertoireInvalide) {
      bilan.sautes.push_back({NoticeSautee::Raison::RepertoireInvalide, index, octet});
    } else if (etat != EtatNotice::Lue) {
      bilan.arret = ArretUnimarc::Limite;
      bilan.limite = etat;
      return bilan;
    } else if (notice.sansTitre) {
      bilan.sautes.push_back({NoticeSautee::Raison::SansTitre, index, octet});
    } else {
      if (!recevoir(index, octet, notice)) {
        bilan.arret = ArretUnimarc::Refus;
        return bilan;
      }
      ++bilan.lus;
    }
    ++index;
  }
}

}  // namespace exchange
