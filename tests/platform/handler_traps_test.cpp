// Qt calls the program's handlers from its own code, which no exception may cross: every
// handler in the sources stops its errors, through relier or a function-try-block. This reads
// the sources themselves, so a handler added without its trap fails here rather than at a
// user's desk.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The text with its comments blanked and its string and character literals emptied; line
// breaks stay, so positions keep their line.
QString code(const QString& texte) {
  QString r;
  r.reserve(texte.size());
  enum class Etat { Code, Ligne, Bloc, Chaine, Caractere } etat = Etat::Code;
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const QChar c = texte[i];
    const QChar suivant = i + 1 < texte.size() ? texte[i + 1] : QChar();
    switch (etat) {
      case Etat::Code:
        if (c == u'/' && suivant == u'/') etat = Etat::Ligne;
        else if (c == u'/' && suivant == u'*') etat = Etat::Bloc;
        else if (c == u'"') etat = Etat::Chaine;
        else if (c == u'\'' && !(i > 0 && texte[i - 1].isDigit())) etat = Etat::Caractere;
        r += etat == Etat::Code || etat == Etat::Chaine || etat == Etat::Caractere ? c : u' ';
        continue;
      case Etat::Ligne:
        if (c == u'\n') etat = Etat::Code;
        break;
      case Etat::Bloc:
        if (c == u'*' && suivant == u'/') {
          etat = Etat::Code;
          r += u"  ";
          ++i;
          continue;
        }
        break;
      case Etat::Chaine:
      case Etat::Caractere:
        if (c == u'\\') {
          r += u"  ";
          ++i;
          continue;
        }
        if (c == (etat == Etat::Chaine ? u'"' : u'\'')) {
          etat = Etat::Code;
          r += c;
          continue;
        }
        break;
    }
    r += c == u'\n' ? c : u' ';
  }
  return r;
}

// Index just past the bracket that closes the one at `ouvrante`.
qsizetype fermeture(const QString& s, qsizetype ouvrante) {
  int profondeur = 0;
  for (qsizetype i = ouvrante; i < s.size(); ++i) {
    if (s[i] == u'(' || s[i] == u'{' || s[i] == u'[') ++profondeur;
    else if ((s[i] == u')' || s[i] == u'}' || s[i] == u']') && --profondeur == 0) return i + 1;
  }
  return s.size();
}

// The arguments of a call whose brackets run from `ouvrante` to `fin`, split at top level.
QStringList arguments(const QString& s, qsizetype ouvrante, qsizetype fin) {
  QStringList r;
  int profondeur = 0;
  qsizetype debut = ouvrante + 1;
  for (qsizetype i = ouvrante + 1; i < fin - 1; ++i) {
    if (s[i] == u'(' || s[i] == u'{' || s[i] == u'[') ++profondeur;
    else if (s[i] == u')' || s[i] == u'}' || s[i] == u']') --profondeur;
    else if (s[i] == u',' && profondeur == 0) {
      r << s.mid(debut, i - debut).trimmed();
      debut = i + 1;
    }
  }
  r << s.mid(debut, fin - 1 - debut).trimmed();
  return r;
}

int ligne(const QString& s, qsizetype position) { return int(s.left(position).count(u'\n')) + 1; }

// A plain connect is left only to Qt's own slots (a dialog's accept, a loop's quit), which
// raise none of the program's errors; any other slot is the program's and goes through relier.
QStringList connectsSansPiege(const QString& fichier, const QString& s) {
  QStringList r;
  static const QRegularExpression appel(QStringLiteral(R"((?<![\w.>])(?:QObject::)?connect\s*\()"));
  static const QRegularExpression slotDeQt(QStringLiteral(R"(^&Q\w*::\w+$)"));
  for (auto it = appel.globalMatch(s); it.hasNext();) {
    const auto m = it.next();
    const qsizetype ouvrante = m.capturedEnd() - 1;
    QStringList a = arguments(s, ouvrante, fermeture(s, ouvrante));
    while (a.size() > 3 && a.last().startsWith(QStringLiteral("Qt::"))) a.removeLast();
    if (!slotDeQt.match(a.last()).hasMatch())
      r << QStringLiteral("%1:%2: connect without relier").arg(fichier).arg(ligne(s, m.capturedStart()));
  }
  return r;
}

// Qt's virtual handlers: overridden, each is a function-try-block whose catch stops the error.
// (The application's notify is not among them: it is the last resort where events are
// dispatched, with its own catch.)
const QString kGestionnaires = QStringLiteral(
    "event|eventFilter|closeEvent|showEvent|hideEvent|changeEvent|keyPressEvent|keyReleaseEvent|focusInEvent|"
    "focusOutEvent|focusNextPrevChild|mousePressEvent|mouseReleaseEvent|mouseDoubleClickEvent|mouseMoveEvent|"
    "wheelEvent|contextMenuEvent|enterEvent|leaveEvent|resizeEvent|moveEvent|paintEvent|timerEvent|dragEnterEvent|"
    "dragMoveEvent|dropEvent|inputMethodEvent|reject|accept|done|showPopup|hidePopup");

QStringList gestionnairesSansPiege(const QString& fichier, const QString& s) {
  QStringList r;
  // Defined outside its class (`Classe::nom(...)`), or inside it (`nom(...) ... override`).
  static const QRegularExpression nom(QStringLiteral(R"((\b\w+::)?\b(%1)\s*\()").arg(kGestionnaires));
  static const QRegularExpression suite(QStringLiteral(R"(^\s*((?:const|noexcept|override|final)\s*)*)"));
  for (auto it = nom.globalMatch(s); it.hasNext();) {
    const auto m = it.next();
    const qsizetype ouvrante = m.capturedEnd() - 1;
    const qsizetype fin = fermeture(s, ouvrante);
    const auto q = suite.match(s.mid(fin));
    const QString qualificatifs = q.captured(1);
    const QString apres = s.mid(fin + q.capturedLength()).left(3);
    const bool definition = m.hasCaptured(1) ? !qualificatifs.contains(QStringLiteral("override"))
                                             : qualificatifs.contains(QStringLiteral("override"));
    if (definition && apres.startsWith(u'{'))
      r << QStringLiteral("%1:%2: %3 without its trap").arg(fichier).arg(ligne(s, m.capturedStart())).arg(m.captured(2));
  }
  return r;
}

QStringList fautes(const QString& fichier, const QString& texte) {
  const QString s = code(texte);
  return connectsSansPiege(fichier, s) + gestionnairesSansPiege(fichier, s);
}

// The rules catch what they are for, and leave trapped handlers and Qt's own slots alone.
TEST(HandlerTraps, TheRulesTellATrappedHandlerFromAPlainOne) {
  const struct {
    const char* source;
    int fautes;
  } cas[] = {
      {"relier(b, &QPushButton::clicked, this, &Ecran::OK_Click);", 0},
      {"connect(b, &QPushButton::clicked, this, &Ecran::OK_Click);", 1},
      {"QObject::connect(b, &QLineEdit::textChanged, this, [this] { Titre_Change(); });", 1},
      {"QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit, Qt::QueuedConnection);", 0},
      {"// connect(b, &QPushButton::clicked, this, &Ecran::OK_Click);", 0},
      {"const char* t = \"connect(a, b, c, d)\";", 0},
      {"void Ecran::closeEvent(QCloseEvent* e) {\n  Retour_Click();\n}", 1},
      {"void Ecran::closeEvent(QCloseEvent* e) try {\n  Retour_Click();\n} catch (...) { ErreurGestionnaire(); }", 0},
      {"  void reject() override { Retour_Click(); }", 1},
      {"  void reject() override try { Retour_Click(); } catch (...) { ErreurGestionnaire(); }", 0},
      {"  bool eventFilter(QObject* o, QEvent* e) override;", 0},
      {"bool Ecran::eventFilter(QObject* o, QEvent* e) {\n  return QDialog::eventFilter(o, e);\n}", 1},
      {"void Liste::showPopup() { QComboBox::showPopup(); }", 1},
  };
  for (const auto& c : cas) EXPECT_EQ(fautes(QStringLiteral("x.cpp"), QString::fromUtf8(c.source)).size(), c.fautes) << c.source;
}

TEST(HandlerTraps, EveryHandlerInTheSourcesStopsItsErrors) {
  const QString racine = QStringLiteral(LEXORA_SOURCE_DIR);
  QStringList toutes;
  int fichiers = 0;
  for (QDirIterator it(racine, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
       it.hasNext();) {
    const QString chemin = it.next();
    const QString relatif = chemin.mid(racine.size() + 1);
    // relier itself, the one plain connect of the program's handlers.
    if (relatif == QLatin1String("platform/ui/piege.h")) continue;
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << chemin.toStdString();
    toutes << fautes(relatif, QString::fromUtf8(f.readAll()));
    ++fichiers;
  }
  ASSERT_GT(fichiers, 0) << racine.toStdString();
  EXPECT_TRUE(toutes.isEmpty()) << toutes.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
