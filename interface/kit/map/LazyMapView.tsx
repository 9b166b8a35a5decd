import { lazy, Suspense } from "react";
import { useTranslation } from "../localization";
import { mergeClasses } from "../theme/mergeClasses";
import type { MapViewProps } from "./MapView";

// Leaflet and its style sheet come in their own chunk, fetched the first time a map is shown,
// so the screens without a map never load them.
const MapView = lazy(() => import("./MapView"));

function MapPlaceholder({ className }: { className?: string }) {
  const { t } = useTranslation();
  return (
    <div
      data-slot="map-placeholder"
      className={mergeClasses(
        "flex h-[300px] w-full items-center justify-center rounded-md border text-sm text-neutral-500",
        className,
      )}
    >
      {t("common.loading")}
    </div>
  );
}

/** `MapView`, loaded on first use; a frame of the same height says "Loading..." meanwhile. */
export function LazyMapView(props: MapViewProps) {
  return (
    <Suspense fallback={<MapPlaceholder className={props.className} />}>
      <MapView {...props} />
    </Suspense>
  );
}
