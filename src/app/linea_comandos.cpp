/*
 * Reads the command line against one table of options, each tied to the mode it belongs to, and
 * derives a mode and an error text. The parser is built and run once and then kept for later
 * queries; a failed parse is turned into a Spanish message. After parsing, help and version win,
 * at most one mode option may appear, every other option must belong to that mode, and only
 * --hojas accepts a plain argument. The same table also writes the help text.
 */
#include "app/linea_comandos.h"

namespace app
{

namespace
{

using Modo = LineaDeComandos::Modo;

// One option of the command line. The table below drives both the parser and the help text.
struct Opcion {
    const char* nombre;      // the long name
    const char* corto;       // the one-letter name, or none
    const char* argumento;   // what follows it in the help, or none
    bool con_valor;          // whether the next argument is its value
    Modo modo;               // the mode it belongs to
    const char* descripcion; // none: not listed in the help
};

// Every option, in the order of the help. "--hojas" is followed by the workbook as a plain
// argument, so that it may come before or after the option, as it always could.
const Opcion kOpciones[] = {
    {"procesar", nullptr, "ARCHIVO", true, Modo::Procesar,
     "Lee el libro como «Procesar» y escribe sus facturas en JSON en la salida estándar."},
    {"proveedor", nullptr, "NOMBRE", true, Modo::Procesar,
     "Proveedor del libro, como lo muestra la ventana (él o --proveedor-codigo, obligatorio)."},
    {"proveedor-codigo", nullptr, "N", true, Modo::Procesar,
     "Código del proveedor, en lugar de su nombre (cuando dos proveedores se llaman igual)."},
    {"moneda", nullptr, "NOMBRE", true, Modo::Procesar, "Moneda de las facturas que se ingresan."},
    {"lugar", nullptr, "TEXTO", true, Modo::Procesar, "Lugar de las facturas que se ingresan."},
    {"condicion", nullptr, "TEXTO", true, Modo::Procesar,
     "Condición de las facturas que se ingresan (FOB si no se indica)."},
    {"fecha", nullptr, "dd/MM/yyyy", true, Modo::Procesar,
     "Fecha de las facturas que se ingresan (hoy si no se indica)."},
    {"columnas", nullptr, "CAMPO=COLUMNA,...", true, Modo::Procesar,
     "Columnas del libro para esta corrida, en lugar de las guardadas para el proveedor: "
     "ncm=B,codigo=C,descripcion=D,origen=F,acuerdo=G,cantidad=I,valor=J,desde=2[,fin=total]."},
    {"ingresar", nullptr, nullptr, false, Modo::Procesar,
     "Ingresa cada factura que puede ingresarse, como «Ingresar»."},
    {"aceptar-advertencias", nullptr, nullptr, false, Modo::Procesar,
     "Acepta las advertencias (filas no leídas, cifras negativas, valor cero): las facturas que las "
     "tienen se ingresan y no cambian el estado de salida."},
    {"hojas", nullptr, "ARCHIVO", false, Modo::Hojas,
     "Escribe cada hoja del libro en JSON en la salida estándar."},
    {"arancel", nullptr, "POSICION", true, Modo::Arancel,
     "Imprime la posición del arancel como «Imprimir» del navegador."},
    {"apertura", nullptr, "TEXTO", true, Modo::Arancel,
     "Apertura de la posición (la primera si no se indica)."},
    {"vigencia", nullptr, "dd/MM/yyyy", true, Modo::Arancel, "Fecha de las tasas (hoy si no se indica)."},
    {"pdf", nullptr, "ARCHIVO", true, Modo::Arancel, "Archivo PDF de la impresión (obligatorio)."},
    {"historial", nullptr, nullptr, false, Modo::Historial,
     "Escribe el historial de ingresos en JSON en la salida estándar, el más reciente primero."},
    {"desde", nullptr, "dd/MM/yyyy", true, Modo::Historial, "Solo los ingresos de esa fecha en adelante."},
    {"deshacer", nullptr, "FACTURA", true, Modo::Deshacer,
     "Deshace el ingreso de la factura de ese código (el «factura» del historial)."},
    {"demo", nullptr, nullptr, false, Modo::Demo, "Comprueba que las bases DUA y ADUANA abren."},
    {"crear-demo", nullptr, nullptr, false, Modo::CrearDemo,
     "Crea las bases de demostración en la carpeta de datos del usuario y las nombra DUA y ADUANA en "
     "su odbc.ini (nunca sobre una fuente de datos que ya existe)."},
    {"help", "h", nullptr, false, Modo::Ayuda, "Muestra esta ayuda."},
    {"version", "v", nullptr, false, Modo::Version, "Muestra la versión del programa, de Qt y de SQLite."},
    // Qt's own options for the window, which QApplication takes from the command line.
    {"platform", nullptr, nullptr, true, Modo::Ventana, nullptr},
    {"platformpluginpath", nullptr, nullptr, true, Modo::Ventana, nullptr},
    {"platformtheme", nullptr, nullptr, true, Modo::Ventana, nullptr},
    {"plugin", nullptr, nullptr, true, Modo::Ventana, nullptr},
    {"qwindowgeometry", nullptr, nullptr, true, Modo::Ventana, nullptr},
    {"qwindowicon", nullptr, nullptr, true, Modo::Ventana, nullptr},
    {"qwindowtitle", nullptr, nullptr, true, Modo::Ventana, nullptr},
    {"display", nullptr, nullptr, true, Modo::Ventana, nullptr},
    {"geometry", nullptr, nullptr, true, Modo::Ventana, nullptr},
    {"session", nullptr, nullptr, true, Modo::Ventana, nullptr},
    {"style", nullptr, nullptr, true, Modo::Ventana, nullptr},
    {"stylesheet", nullptr, nullptr, true, Modo::Ventana, nullptr},
    {"reverse", nullptr, nullptr, false, Modo::Ventana, nullptr},
    {"widgetcount", nullptr, nullptr, false, Modo::Ventana, nullptr},
};

// The option that asks for each mode without a window.
const struct {
    // Ayuda and Version are absent: they are answered before the modes are counted. Ventana is
    // what remains when none of these options is set.
    Modo modo;
    const char* opcion;
} kModos[] = {{Modo::Procesar, "procesar"},   {Modo::Hojas, "hojas"},       {Modo::Arancel, "arancel"},
              {Modo::Historial, "historial"}, {Modo::Deshacer, "deshacer"}, {Modo::Demo, "demo"},
              {Modo::CrearDemo, "crear-demo"}};

// An option as it is written: Qt's take one dash.
QString escrita(const Opcion& o)
{
    // Gives, for example, -style for Qt's window options and --moneda for the program's own.
    // Messages use this form whatever dashes the user typed.
    return (o.modo == Modo::Ventana ? QStringLiteral("-") : QStringLiteral("--")) + QLatin1String(o.nombre);
}

// A linear search by long or one-letter name, so "-h" and "--help" both find help. Returns null
// for a name the table lacks.
const Opcion* busco(QStringView nombre)
{
    for (const Opcion& o : kOpciones)
        if (nombre == QLatin1String(o.nombre) || (o.corto && nombre == QLatin1String(o.corto))) return &o;
    return nullptr;
}

// The name of an argument that is an option: without its dashes and its "=value".
QString nombre_de(const QString& argumento)
{
    // Strips every leading dash and everything from the first "=" on: "--moneda=USD" gives
    // "moneda", and "-platform" gives "platform".
    QString n = argumento;
    while (n.startsWith(QLatin1Char('-')))
        n.remove(0, 1);
    return n.section(QLatin1Char('='), 0, 0);
}

} // namespace

LineaDeComandos::LineaDeComandos(const QStringList& linea)
{
    m_error = leo(linea);
}

bool LineaDeComandos::tiene(const char* opcion) const
{
    return m_lector.isSet(QLatin1String(opcion));
}

QString LineaDeComandos::valor(const char* opcion) const
{
    return m_lector.value(QLatin1String(opcion));
}

QString LineaDeComandos::leo(const QStringList& linea)
{
    // "-platform" is one option, as QApplication reads it, not eight one-letter ones.
    m_lector.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Registers every table entry, with its one-letter name first when it has one. The value name
    // is what makes the parser take the next argument as the option's value. No descriptions are
    // given here, since ayuda writes its own help.
    for (const Opcion& o : kOpciones) {
        QStringList nombres{QLatin1String(o.nombre)};
        if (o.corto) nombres.prepend(QLatin1String(o.corto));
        QCommandLineOption opcion(nombres);
        if (o.con_valor) opcion.setValueName(QStringLiteral("valor"));
        m_lector.addOption(opcion);
    }
    // On failure, the line is searched for the cause in this order: unknown option, missing value,
    // unwanted value. Each cause is reported in Spanish.
    if (!m_lector.parse(linea)) {
        // Said in the program's language; the reader's own text is the last resort.
        const QStringList desconocidas = m_lector.unknownOptionNames();
        // Finds the argument behind the first unknown name and shows it without its value:
        // "--moneda=USD --colr=3" gives "opción desconocida: --colr".
        for (const QString& a : linea.mid(1))
            if (a.startsWith(QLatin1Char('-')) && !desconocidas.isEmpty() &&
                nombre_de(a) == desconocidas.first())
                return QStringLiteral("opción desconocida: %1").arg(a.section(QLatin1Char('='), 0, 0));
        // A value option takes the next argument wherever it stands, so only the last argument can
        // lack a value, unless it is written with "=". For example, "VelmoraFact --pdf" gives
        // "falta el valor de --pdf". The size check skips a line that holds only the program.
        if (const Opcion* o = linea.size() > 1 ? busco(nombre_de(linea.last())) : nullptr;
            o && o->con_valor && !linea.last().contains(QLatin1Char('=')))
            return QStringLiteral("falta el valor de %1").arg(linea.last());
        // A flag written with a value, such as "--ingresar=si", gives "la opción --ingresar no
        // lleva valor".
        for (const QString& a : linea.mid(1))
            if (const Opcion* o = busco(nombre_de(a)); o && !o->con_valor && a.contains(QLatin1Char('=')))
                return QStringLiteral("la opción %1 no lleva valor").arg(escrita(*o));
        return m_lector.errorText();
    }
    // --help and --version answer whatever else the line holds.
    if (tiene("help")) {
        m_modo = Modo::Ayuda;
        return {};
    }
    if (tiene("version")) {
        m_modo = Modo::Version;
        return {};
    }
    // Each mode option found sets m_modo and is recorded as written, so that two of them can be
    // named together. For example, "--procesar X --hojas" gives "las opciones --procesar y --hojas
    // no se usan juntas", in the order of kModos.
    QStringList pedidos;
    for (const auto& m : kModos)
        if (tiene(m.opcion)) {
            m_modo = m.modo;
            pedidos << QStringLiteral("--") + QLatin1String(m.opcion);
        }
    if (pedidos.size() > 1)
        return QStringLiteral("las opciones %1 no se usan juntas").arg(pedidos.join(QStringLiteral(" y ")));
    // Every option given must belong to the chosen mode. Qt's window options belong to Ventana, so
    // they pass only when no mode option is given.
    for (const Opcion& o : kOpciones) {
        if (o.modo == m_modo || !tiene(o.nombre)) continue;
        // With a mode chosen, pedidos holds exactly that mode's option, so "--hojas libro -style
        // Fusion" gives "la opción -style no se usa con --hojas".
        if (m_modo != Modo::Ventana)
            return QStringLiteral("la opción %1 no se usa con %2").arg(escrita(o), pedidos.constFirst());
        // Without a mode, a mode's own option names the mode it needs: "--moneda USD" alone gives
        // "la opción --moneda se usa con --procesar".
        for (const auto& m : kModos)
            if (m.modo == o.modo)
                return QStringLiteral("la opción %1 se usa con --%2")
                    .arg(escrita(o), QLatin1String(m.opcion));
    }
    // Only the workbook of --hojas stands alone.
    if (m_modo != Modo::Hojas && !argumentos().isEmpty())
        return QStringLiteral("argumento inesperado: %1").arg(argumentos().constFirst());
    // An empty text marks a line that can run. Before this point, "VelmoraFact libro.xlsx" stops
    // with "argumento inesperado: libro.xlsx".
    return {};
}

QString LineaDeComandos::ayuda()
{
    // The usage lines and exit statuses are fixed text. The option list below is built from the
    // table, so it matches what the parser accepts.
    QString t = QStringLiteral(
        "Uso: VelmoraFact [opciones]\n"
        "Importador de Facturas - Velmora. Sin opciones abre la ventana del importador; las opciones\n"
        "hacen su trabajo sin ventana:\n"
        "  VelmoraFact --procesar ARCHIVO --proveedor NOMBRE [--moneda NOMBRE] [--lugar TEXTO]\n"
        "              [--condicion TEXTO] [--fecha dd/MM/yyyy] [--columnas CAMPO=COLUMNA,...]\n"
        "              [--ingresar] [--aceptar-advertencias]\n"
        "      estado 0: todo lo pedido se hizo; 1: una factura no se pudo ingresar, una factura tiene\n"
        "      advertencias no aceptadas (y no se ingresa), una hoja no encaja en las columnas (y no\n"
        "      se ingresa nada) o el libro no tiene facturas; 2: error de uso, proveedor desconocido,\n"
        "      libro ilegible o base de datos que no abre.\n"
        "  VelmoraFact --hojas ARCHIVO\n"
        "      estado 0: libro leído; 1: el libro no se puede leer.\n"
        "  VelmoraFact --arancel POSICION [--apertura TEXTO] [--vigencia dd/MM/yyyy] --pdf ARCHIVO\n"
        "      estado 0: PDF escrito; 1: la posición no tiene tasas vigentes; 2: cualquier otro error.\n"
        "  VelmoraFact --historial [--desde dd/MM/yyyy]\n"
        "      estado 0: historial escrito; 2: fecha inválida o base de datos que no abre.\n"
        "  VelmoraFact --deshacer FACTURA\n"
        "      estado 0: ingreso deshecho; 1: rechazado (se dice por qué); 2: error.\n"
        "  VelmoraFact --demo\n"
        "      estado 0: las dos bases abren; 1: alguna no abre.\n"
        "  VelmoraFact --crear-demo\n"
        "      estado 0: bases de demostración creadas y nombradas; 1: no se pudo (el motivo en la salida\n"
        "      de errores).\n"
        "Una opción desconocida o que no corresponde al modo termina con estado 2.\n"
        "\n"
        "Opciones:\n");
    for (const Opcion& o : kOpciones) {
        // Qt's window options have no description and stay out of the help.
        if (!o.descripcion) continue;
        QString nombres =
            (o.corto ? QStringLiteral("-%1, ").arg(QLatin1String(o.corto)) : QString()) + escrita(o);
        if (o.argumento) nombres += QLatin1Char(' ') + QLatin1String(o.argumento);
        // Names are left-aligned in 24 columns and never cut: "-h, --help" gets 14 spaces of
        // padding, while "--columnas CAMPO=COLUMNA,...", 28 characters long, pushes its
        // description to the right. Descriptions are UTF-8 text with accented letters.
        t += QStringLiteral("  %1  %2\n").arg(nombres, -24).arg(QString::fromUtf8(o.descripcion));
    }
    return t;
}

} // namespace app
