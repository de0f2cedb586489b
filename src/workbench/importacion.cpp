#include "workbench/importacion.h"

namespace workbench {

TItem& TItems::add()
{
    m_items.push_back(std::make_unique<TItem>());
    return *m_items.back();
}

TFactura& TFacturas::add()
{
    m_f.push_back(std::make_unique<TFactura>());
    return *m_f.back();
}

} // namespace workbench
