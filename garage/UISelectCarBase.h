#pragma once
// A car picker: the owner of UISelectCar cells, told when one of them is tapped. The
// garage's car list (CarGarage) is one; the event's car picker is the other. A picker is
// always a component as well, so a cell holds it through a weak handle and a tap after
// the picker is gone does nothing. Main thread only.
class UISelectCar;

class UISelectCarBase {
public:
    virtual ~UISelectCarBase() = default;
    // A cell of this picker was tapped (never null from a cell).
    virtual void OnSelectCar(UISelectCar* cell) = 0;
};
