#include "app/qt_views.h"

#include "parts/qt/parts_forms.h"
#include "parts/views/order_views.h"
#include "sales/qt/gl_forms.h"
#include "sales/views/gl_accounts.h"
#include "shell/main_tables.h"

namespace dv::qt {

void RegisterQtViews(QtViewRegistry& registry) {
    // One line per view with Qt code of its own.
    registry.Add(kPurchaseOrdersIdentity.form, PurchaseOrdersQtHooks());
    registry.Add(kGLAssetIdentity.form, GLQtHooks());
    registry.Add(kGLLiabilityIdentity.form, GLQtHooks());
}

}  // namespace dv::qt
