#pragma once
// The command line of VelmoraFact, read before any application object exists, so that --help,
// --version and a mistaken line are answered without a display. Every option of every mode is
// known here; each mode takes only its own.
//
//     const LineaDeComandos linea(argumentos);    // argv as given, the program first
//     if (!linea.error().isEmpty()) ...           // say it, exit status 2
//     switch (linea.modo()) ...
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace app
{

class LineaDeComandos
{
public:
    enum class Modo {
        Ventana,
        Procesar,
        Hojas,
        Arancel,
        Historial,
        Deshacer,
        Demo,
        CrearDemo,
        Ayuda,
        Version
    };

    explicit LineaDeComandos(const QStringList& linea);

    Modo modo() const { return m_modo; }
    // Why the line cannot run, in one line; empty when it can.
    const QString& error() const { return m_error; }

    // An option by its long name, without dashes ("proveedor").
    bool tiene(const char* opcion) const;
    QString valor(const char* opcion) const;
    // The arguments that are not options (the workbook of --hojas).
    QStringList argumentos() const { return m_lector.positionalArguments(); }

    // The text of --help.
    static QString ayuda();

private:
    QString leo(const QStringList& linea);

    QCommandLineParser m_lector;
    Modo m_modo = Modo::Ventana;
    QString m_error;
};

} // namespace app
