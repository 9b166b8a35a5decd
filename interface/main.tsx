import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { initLocalization } from "./kit/localization";
import { App } from "./app/App";
import { startHome } from "./app/homeStart";
import { createQueryClient } from "./app/queryClient";
import "./main.css";

// The session store restores itself when its module loads; the language is set before the first drawing.
initLocalization();

const queryClient = createQueryClient();
void startHome(queryClient);

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <App queryClient={queryClient} />
  </StrictMode>,
);
